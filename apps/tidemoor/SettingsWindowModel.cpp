/*
 * Holds the settings window's logic without any SDL calls: texts, choice lists, layout, hit
 * testing and input handling. BuildSettingsWindowModel copies the settings and prepares the lists
 * that AdjustSetting steps through; the key, click and wheel handlers go through AdjustSetting,
 * and SettingsToStore gives back the settings to save. SettingsRowInfo derives a row's texts from
 * the model on each call, so a change shows at the next draw. The row index ties everything
 * together: labels, notes, the switches over rows, the rectangles and the focus value must keep
 * the same order.
 */
#include "tidemoor/SettingsWindowModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tdm::program {

namespace {

// Indexed by language number, in the same order as kLanguageNames. Labels and notes are indexed by
// row; the first note is empty because SettingsRowInfo replaces it with one of the two language
// notes. The texts are plain ASCII, so each byte takes one cell of 8 pixels.
constexpr std::array<SettingsTextSet, 6> kTexts{{
    {"Settings before you play",
     {"Language", "Display", "Window size", "Keep mouse in window", "Frame rate cap", "Intro movie",
      "Show this window"},
     "imported from your copy", "the only one in this copy",
     {"", "Alt+Enter switches in game", "capped at the screen size", "the edge scrolls the map", "frames per second",
      "the movie before the menu", "off: start with --settings"},
     "Window", "Fullscreen", "On", "Off", "Unlimited", "Enter: play  Esc: quit", "Quit", "Play"},
    {"Reglages avant de jouer",
     {"Langue", "Affichage", "Taille de la fenetre", "Souris dans la fenetre", "Limite d'images", "Film d'intro",
      "Afficher cette fenetre"},
     "importee de votre copie", "la seule de cette copie",
     {"", "Alt+Entree aussi en jeu", "limitee a l'ecran", "le bord fait defiler", "images par seconde",
      "le film avant le menu", "non : lancer --settings"},
     "Fenetre", "Plein ecran", "Oui", "Non", "Illimitee", "Entree: jouer Echap: fin", "Quitter", "Jouer"},
    {"Impostazioni prima di giocare",
     {"Lingua", "Schermo", "Dimensione finestra", "Mouse nella finestra", "Limite fotogrammi", "Filmato iniziale",
      "Mostra questa finestra"},
     "importata dalla tua copia", "l'unica di questa copia",
     {"", "Alt+Invio anche in gioco", "al massimo lo schermo", "il bordo scorre la mappa", "fotogrammi al secondo",
      "il filmato prima del menu", "no: avvia con --settings"},
     "Finestra", "Schermo intero", "Si", "No", "Illimitato", "Invio: gioca  Esc: esci", "Esci", "Gioca"},
    {"Einstellungen vor dem Spiel",
     {"Sprache", "Anzeige", "Fenstergroesse", "Maus im Fenster halten", "Bildratenlimit", "Intro-Film",
      "Dieses Fenster zeigen"},
     "aus Ihrer Kopie importiert", "die einzige dieser Kopie",
     {"", "Alt+Enter auch im Spiel", "max. Bildschirmgroesse", "der Rand scrollt die Karte", "Bilder pro Sekunde",
      "der Film vor dem Menue", "aus: Start mit --settings"},
     "Fenster", "Vollbild", "Ein", "Aus", "Unbegrenzt", "Enter: Spiel  Esc: Ende", "Beenden", "Spielen"},
    {"Ajustes antes de jugar",
     {"Idioma", "Pantalla", "Tamano de ventana", "Raton dentro de ventana", "Limite de fotogramas",
      "Video de introduccion", "Mostrar esta ventana"},
     "importado de tu copia", "el unico de esta copia",
     {"", "Alt+Intro tambien en juego", "limitado a la pantalla", "el borde mueve el mapa", "fotogramas por segundo",
      "el video antes del menu", "no: inicia con --settings"},
     "Ventana", "Pantalla completa", "Si", "No", "Ilimitado", "Intro: jugar  Esc: salir", "Salir", "Jugar"},
    {"Ustawienia przed gra",
     {"Jezyk", "Ekran", "Rozmiar okna", "Mysz zostaje w oknie", "Limit klatek", "Film na poczatku",
      "Pokazuj to okno"},
     "z Twojej kopii gry", "jedyny w tej kopii",
     {"", "Alt+Enter przelacza w grze", "najwyzej rozmiar ekranu", "krawedz przesuwa mape", "klatki na sekunde",
      "film przed menu", "nie: start z --settings"},
     "Okno", "Pelny ekran", "Tak", "Nie", "Bez limitu", "Enter: graj  Esc: wyjdz", "Wyjdz", "Graj"},
}};

constexpr std::array<const char*, 6> kLanguageNames{"English", "Francais", "Italiano", "Deutsch", "Espanol", "Polski"};

// Kept ascending, as BuildSettingsWindowModel sorts only when it adds a value. These halves are
// exact in a double, so comparing for equality finds them.
constexpr std::array<double, 7> kScales{1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0};
// The closing 0 means unlimited and must stay last: BuildSettingsWindowModel copies everything
// before it, sorts, and appends 0 again.
constexpr std::array<std::int32_t, 7> kFrameRates{30, 60, 75, 120, 144, 240, 0};

// The position after stepping by `delta` from the value's position (the
// list's length when it is not in it), wrapping round at both ends.
template <class T>
void Step(const std::vector<T>& list, T& value, std::int32_t delta) {
    const auto n = static_cast<std::int32_t>(list.size());
    if (n == 0) {
        return;
    }
    const auto found = std::find(list.begin(), list.end(), value);
    const auto p = static_cast<std::int32_t>(found - list.begin());
    // The remainder of a negative number is negative in C++, so n is added before the second
    // remainder. With 7 entries, stepping back from position 0 gives -1 % 7 = -1, then 6, the last
    // entry; stepping on from 6 gives 0.
    const std::int32_t position = (n + ((delta + p) % n)) % n;
    value = list[static_cast<std::size_t>(position)];
}

// The language needs at least two entries to choose from, and the window size matters only in
// windowed mode. Other valid rows can always be changed; an index outside the rows cannot.
bool Adjustable(const SettingsWindowModel& model, std::int32_t row) {
    switch (row) {
        case 0:
            return model.settings.languages.size() >= 2;
        case 2:
            return model.settings.windowed;
        default:
            return row >= 0 && row < kSettingsRowCount;
    }
}

}  // namespace

// An unknown language number falls back to entry 0, English, so the index stays inside the table.
const SettingsTextSet& SettingsTexts(std::int32_t language) {
    return kTexts[language >= 0 && language < 6 ? static_cast<std::size_t>(language) : 0];
}

const char* LanguageDisplayName(std::int32_t language) {
    return kLanguageNames[language >= 0 && language < 6 ? static_cast<std::size_t>(language) : 0];
}

SettingsWindowModel BuildSettingsWindowModel(const foundation::LauncherSettings& settings) {
    SettingsWindowModel model;
    model.settings = settings;
    // A negative cap means no cap, as 0 does; it is stored only when changed
    // (StoreSettings compares with the settings as read).
    if (model.settings.max_fps < 0) {
        model.settings.max_fps = 0;
    }
    model.scaleChoices.assign(kScales.begin(), kScales.end());
    // A stored scale outside the standard list is added in its sorted place, so that stepping
    // starts from it and can return to it: 1.25 goes between 1 and 1.5.
    if (std::find(kScales.begin(), kScales.end(), model.settings.scale) == kScales.end()) {
        model.scaleChoices.push_back(model.settings.scale);
        std::sort(model.scaleChoices.begin(), model.scaleChoices.end());
    }
    model.fpsChoices.assign(kFrameRates.begin(), kFrameRates.end() - 1);
    // A cap of 100 makes the list 30, 60, 75, 100, 120, 144, 240, 0. The 0 is appended after
    // sorting, since it would otherwise come first.
    if (model.settings.max_fps > 0 &&
        std::find(kFrameRates.begin(), kFrameRates.end(), model.settings.max_fps) == kFrameRates.end()) {
        model.fpsChoices.push_back(model.settings.max_fps);
        std::sort(model.fpsChoices.begin(), model.fpsChoices.end());
    }
    model.fpsChoices.push_back(0);
    return model;
}

foundation::LauncherSettings SettingsToStore(const foundation::LauncherSettings& old_settings,
                                             const SettingsWindowModel& model) {
    foundation::LauncherSettings stored = model.settings;
    // Undoes the change from a negative cap to 0 made for display: if -1 was read and the cap
    // still shows unlimited, -1 is returned and does not count as a change. Any positive cap
    // chosen is kept.
    if (old_settings.max_fps < 0 && stored.max_fps == 0) {
        stored.max_fps = old_settings.max_fps;
    }
    return stored;
}

const SettingsTextSet& ModelTexts(const SettingsWindowModel& model) {
    // With no languages listed the language number is not used and the texts are English.
    // Otherwise the whole window follows the language row as it is changed.
    return SettingsTexts(model.settings.languages.empty() ? 0 : model.settings.language);
}

SettingsRow SettingsRowInfo(const SettingsWindowModel& model, std::int32_t row) {
    const SettingsTextSet& texts = ModelTexts(model);
    const foundation::LauncherSettings& s = model.settings;
    SettingsRow info;
    // An index outside the rows gets an empty row and never reaches the label and note arrays.
    if (row < 0 || row >= kSettingsRowCount) {
        return info;
    }
    info.label = texts.labels[static_cast<std::size_t>(row)];
    info.note = texts.notes[static_cast<std::size_t>(row)];
    info.adjustable = Adjustable(model, row);
    const auto on_off = [&texts](bool flag) { return std::string(flag ? texts.on : texts.off); };
    char number[64];
    switch (row) {
        case 0:
            info.note = s.languages.size() >= 2 ? texts.languageNoteMany : texts.languageNoteOne;
            info.value = s.languages.empty() ? "-" : LanguageDisplayName(s.language);
            break;
        case 1:
            info.value = s.windowed ? texts.windowed : texts.fullscreen;
            break;
        case 2:
            // The %g format drops trailing zeros: 2.0 shows as "2x" and 1.5 as "1.5x".
            std::snprintf(number, sizeof number, "%gx", s.scale);
            info.value = number;
            break;
        case 3:
            info.value = on_off(s.confine_mouse);
            break;
        case 4:
            if (s.max_fps > 0) {
                std::snprintf(number, sizeof number, "%d fps", s.max_fps);
                info.value = number;
            } else {
                info.value = texts.unlimited;
            }
            break;
        case 5:
            info.value = on_off(s.play_movie);
            break;
        default:
            info.value = on_off(s.show_settings);
            break;
    }
    return info;
}

// Changes the model only; nothing is stored here. The on/off rows and the display mode flip
// whatever the sign of delta, while the lists step by it and wrap round.
void AdjustSetting(SettingsWindowModel& model, std::int32_t row, std::int32_t delta) {
    // Keeps a greyed row from changing and stops invalid indices, which the default case below
    // would otherwise treat as the last row.
    if (!Adjustable(model, row)) {
        return;
    }
    foundation::LauncherSettings& s = model.settings;
    switch (row) {
        case 0:
            Step(s.languages, s.language, delta);
            break;
        case 1:
            s.windowed = !s.windowed;
            break;
        case 2:
            Step(model.scaleChoices, s.scale, delta);
            break;
        case 3:
            s.confine_mouse = !s.confine_mouse;
            break;
        case 4:
            Step(model.fpsChoices, s.max_fps, delta);
            break;
        case 5:
            s.play_movie = !s.play_movie;
            break;
        default:
            s.show_settings = !s.show_settings;
            break;
    }
}

SettingsRect SettingsRowRect(std::int32_t row) {
    // Rows are 28 pixels high and touch, so there is no gap between them for the pointer: row 0
    // covers y 60 to 88, row 4 starts at 60 + 112 = 172.
    return {10.0f, 60.0f + 28.0f * static_cast<float>(row), 412.0f, 28.0f};
}

SettingsRect SettingsValueBox(std::int32_t row) {
    // 4 pixels below the row's top and 20 high, so the box is centred in the row of 28.
    return {236.0f, 64.0f + 28.0f * static_cast<float>(row), 176.0f, 20.0f};
}

// Returns a focus value: a button's constant or the row index, and -1 when the point is on
// neither.
std::int32_t HitTestSettingsWindow(float x, float y) {
    if (kQuitButton.Holds(x, y)) {
        return kFocusQuit;
    }
    if (kPlayButton.Holds(x, y)) {
        return kFocusPlay;
    }
    for (std::int32_t row = 0; row < kSettingsRowCount; ++row) {
        if (SettingsRowRect(row).Holds(x, y)) {
            return row;
        }
    }
    return -1;
}

float DebugTextWidth(std::string_view text) {
    // The texts are ASCII or UTF-8; one code unit per character below
    // U+10000, two above (a four-byte sequence).
    float units = 0.0f;
    for (const unsigned char c : text) {
        // Skips UTF-8 continuation bytes (binary 10xxxxxx), so a two-byte letter counts once. A
        // lead byte from 0xF0 starts a four-byte sequence and counts twice.
        if ((c & 0xC0) != 0x80) {
            units += (c >= 0xF0) ? 2.0f : 1.0f;
        }
    }
    return 8.0f * units;
}

float SettingsScaleFor(float content_scale, std::int32_t usable_width, std::int32_t usable_height) {
    // A content scale of 0, as SDL reports on failure, is treated as 1.
    const float c = content_scale > 0.0f ? content_scale : 1.0f;
    // One and a half times the content scale, rounded to the nearest half: 1.0 gives 1.5, 1.25
    // gives round(3.75) / 2 = 2.
    float s = std::round(3.0f * c) / 2.0f;
    s = std::max(s, 1.0f);
    if (usable_width > 0 && usable_height > 0 && s > 1.0f) {
        // Shrinks by halves until both sides fit in 90 % of the usable area, but never below 1,
        // even on a smaller screen. With content scale 2 and 1920 x 1040 usable, 3 needs a height
        // of 948 against 936, so 2.5 is used.
        while ((s * kSettingsCanvasWidth > 0.9f * static_cast<float>(usable_width) ||
                s * kSettingsCanvasHeight > 0.9f * static_cast<float>(usable_height)) &&
               s > 1.0f) {
            s -= 0.5f;
        }
    }
    return s;
}

SettingsOutcome HandleSettingsKey(SettingsWindowModel& model, std::int32_t& focus, SettingsKey key) {
    switch (key) {
        case SettingsKey::Tab:
        case SettingsKey::Down:
            focus = (focus + 1) % kFocusCount;
            break;
        case SettingsKey::Up:
            // Adding kFocusCount first keeps the sum from going negative at focus 0, which wraps
            // to the last position.
            focus = (focus + kFocusCount - 1) % kFocusCount;
            break;
        case SettingsKey::Return:
            // Enter plays whatever has the focus, even the Quit button; Space is the key that acts
            // on the focused item.
            return SettingsOutcome::Play;
        case SettingsKey::Escape:
            return SettingsOutcome::Quit;
        case SettingsKey::Space:
            if (focus == kFocusQuit) {
                return SettingsOutcome::Quit;
            }
            if (focus == kFocusPlay) {
                return SettingsOutcome::Play;
            }
            AdjustSetting(model, focus, +1);
            break;
        case SettingsKey::Left:
        case SettingsKey::Right:
            // On the buttons both arrows switch to the other button; on a row they step its value
            // back or on.
            if (focus == kFocusQuit || focus == kFocusPlay) {
                focus = focus == kFocusQuit ? kFocusPlay : kFocusQuit;
            } else {
                AdjustSetting(model, focus, key == SettingsKey::Left ? -1 : +1);
            }
            break;
        case SettingsKey::Other:
            break;
    }
    return SettingsOutcome::Continue;
}

SettingsOutcome HandleSettingsClick(SettingsWindowModel& model, std::int32_t& focus, float x, float y) {
    const std::int32_t hit = HitTestSettingsWindow(x, y);
    if (hit == kFocusQuit) {
        return SettingsOutcome::Quit;
    }
    if (hit == kFocusPlay) {
        return SettingsOutcome::Play;
    }
    if (hit >= 0) {
        focus = hit;
        const SettingsRect box = SettingsValueBox(hit);
        // The box is 176 wide, so 88 is its middle. A click at x 250 steps back; one from x 324
        // on, or on the label outside the box, steps on.
        const bool left_half = box.Holds(x, y) && x < box.x + 88.0f;
        AdjustSetting(model, hit, left_half ? -1 : +1);
    }
    return SettingsOutcome::Continue;
}

void HandleSettingsMotion(std::int32_t& focus, float x, float y) {
    const std::int32_t hit = HitTestSettingsWindow(x, y);
    // Away from rows and buttons the last focus is kept, so there is always a focused item for the
    // keys.
    if (hit >= 0) {
        focus = hit;
    }
}

// Acts on the focused row, which follows the pointer through HandleSettingsMotion. Only the
// direction counts: a positive value goes one entry back in the list, however large it is.
void HandleSettingsWheel(SettingsWindowModel& model, std::int32_t focus, float vertical) {
    if (focus >= 0 && focus < kSettingsRowCount && vertical != 0.0f) {
        AdjustSetting(model, focus, vertical > 0.0f ? -1 : +1);
    }
}

}  // namespace tdm::program
