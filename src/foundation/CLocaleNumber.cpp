#include "foundation/CLocaleNumber.h"

#include <cstdlib>
#include <locale.h>

namespace tdm::foundation {

namespace {

// Created once and kept to the end of the process: the locale object is what
// makes the conversion independent of the process's locale.
locale_t CLocale() {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c_locale;
}

}  // namespace

double StrtodCLocale(const char* text, char** end) {
    const locale_t c_locale = CLocale();
    if (c_locale == static_cast<locale_t>(nullptr)) {
        // Without a locale object nothing can be read safely: report no number.
        if (end != nullptr) {
            *end = const_cast<char*>(text);
        }
        return 0.0;
    }
    return strtod_l(text, end, c_locale);
}

}  // namespace tdm::foundation
