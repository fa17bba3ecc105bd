// A compiled message catalogue of any bytes: a catalogue, or one refusal with its reason; a
// catalogue counts the translations it holds, none of them empty.
#include "FuzzSupport.h"
#include "engine/base/MessageCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto catalog = eng::MessageCatalog::parse(fuzzsupport::text(data, size), error);
    if (!catalog) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(error.empty());
    size_t seen = 0;
    catalog->forEachTranslation([&](std::string_view text) {
        FUZZ_CHECK(!text.empty());
        ++seen;
    });
    FUZZ_CHECK(seen == catalog->size());
    // A text longer than the whole file cannot be in it: it comes back as it is.
    const std::string unknown(size + 1, 'x');
    FUZZ_CHECK(catalog->translate("consent notice button", unknown) == unknown);
    return 0;
}
