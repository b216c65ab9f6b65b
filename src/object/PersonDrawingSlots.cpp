// The slots of the persons' drawing, GUI and marker bracket services.
#include <utility>

#include "object/PersonDrawingServices.h"

namespace tdm::object {

namespace {

PersonDrawing* g_drawing = nullptr;
PersonGui* g_gui = nullptr;
MarkerBracket* g_bracket = nullptr;

}  // namespace

PersonDrawing* GetPersonDrawing() { return g_drawing; }
PersonDrawing* SetPersonDrawing(PersonDrawing* services) { return std::exchange(g_drawing, services); }
PersonGui* GetPersonGui() { return g_gui; }
PersonGui* SetPersonGui(PersonGui* services) { return std::exchange(g_gui, services); }
MarkerBracket* GetMarkerBracket() { return g_bracket; }
MarkerBracket* SetMarkerBracket(MarkerBracket* bracket) { return std::exchange(g_bracket, bracket); }

}  // namespace tdm::object
