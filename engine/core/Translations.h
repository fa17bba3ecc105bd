// Translations: the message catalogue of the run's language, through which every text a
// person reads passes (tr). Loads <root>/locale/<ll>/LC_MESSAGES/<domain>.mo, trying the
// install's share/locale beside share/<domain> too. Owns the one catalogue in use; it does
// not choose the language (Language.h does) and nothing is stored between runs.
#pragma once
#include <string>
#include <string_view>

#include "engine/base/MessageCatalog.h"

namespace eng {

class Translations {
public:
    static Translations* getInstance();

    // Speaks `language` from its catalogue under `root`: false, with `error`, when the
    // catalogue is missing or unreadable, and the texts stay in the source language.
    bool load(const std::string& language, const std::string& root, std::string& error);
    // Speaks `language` from `catalog` (tests build catalogues of their own).
    void use(const std::string& language, MessageCatalog catalog);
    // Back to the source language with no catalogue.
    void reset();

    const std::string& getLanguage() const { return _language; }
    const MessageCatalog& getCatalog() const { return _catalog; }
    std::string_view translate(std::string_view context, std::string_view text) const {
        return _catalog.translate(context, text);
    }

    // The catalogue's name: its file is <domain>.mo.
    static constexpr const char* DOMAIN = "picnic";

private:
    Translations();
    std::string _language;
    MessageCatalog _catalog;
};

// `text` in the run's language. `context` tells apart two messages with the same English
// words and is what translators see first; the catalogue tools extract calls of tr.
inline std::string tr(const char* context, const char* text) {
    return std::string(Translations::getInstance()->translate(context, text));
}

} // namespace eng
