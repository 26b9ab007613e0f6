// Any bytes as an art file for lucidawn-import: it either refuses the file
// with a byte offset, or makes a picture that the reader's interpreter draws
// as meant (import_picture proves that itself) and that keeps the data file's
// rules.
#include "fuzz/fuzz_support.h"
#include "tools/import/picture_import.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte chooses the options, the rest is the file.
    ImportOptions options;
    if (size > 0) {
        options.ice = (data[0] & 1) != 0;
        options.width = (data[0] & 2) != 0 ? 1 + data[0] % 80 : 0;
        data++;
        size--;
    }
    std::vector<uint8_t> bytes(data, data + size);
    ImportedPicture picture;
    std::string error;
    if (!import_picture("fuzz.ans", bytes, options, &picture, &error)) {
        fuzz_check(error.rfind("byte ", 0) == 0, "a refusal without a byte offset");
        return 0;
    }
    const std::string& body = picture.picture.body;
    fuzz_check(body.rfind("\x1b[H", 0) == 0, "a body that does not place the cursor first");
    fuzz_check(body.find('\xa1') == std::string::npos, "an end mark inside the body");
    fuzz_check(body.find('\x1a') == std::string::npos, "a Ctrl-Z inside the body");
    for (size_t cr = body.find('\r'); cr != std::string::npos; cr = body.find('\r', cr + 1)) {
        fuzz_check(cr + 1 < body.size() && body[cr + 1] == '\n', "a CR without its LF");
        if (cr + 2 < body.size())
            fuzz_check(body[cr + 2] != '\x9f' && body[cr + 2] != '\xa0',
                       "a body line that begins with a marker");
    }
    fuzz_check(picture.picture.height >= 26 && picture.picture.height <= 400,
               "a height outside 26-400");
    fuzz_check(!picture.title.empty() && picture.title.size() <= TITLE_SHOWN_BYTES,
               "an empty title, or one longer than the list shows");
    fuzz_check(picture.byline.size() <= BYLINE_SHOWN_BYTES, "a byline longer than the list shows");
    for (char c : picture.title + picture.byline)
        fuzz_check(static_cast<uint8_t>(c) >= 32 && c != 127, "a control byte in a title line");
    return 0;
}
