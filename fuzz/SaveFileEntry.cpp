// The save file is the one thing a player cannot get back once it is lost, and the game
// reads it before anything else: no byte pattern may do more than fail the load cleanly.
#include "app/data/SaveFileFormat.h"
#include "app/data/UserJson.h"
#include "fuzz/FuzzEntries.h"

namespace fuzz {
namespace {

std::string ReadRecordText(std::string_view text) {
    Dto::User user;
    try {
        user = Dto::UserFromJsonText(text);
    } catch (const Dto::UserJsonError& e) {
        return std::string("rejected: ") + e.what();
    }
    // What was read must save and load back unchanged, or the next start loses it.
    const std::string written = Dto::ToJsonText(user);
    if (Dto::UserFromJsonText(written) != user)
        throw Broken("a record read from a file does not survive a save and a load");
    if (Telvo::Utils::DecodeSaveFile(Telvo::Utils::EncodeSaveFile(written)) != written)
        throw Broken("a written save file does not decode to its own text");
    return "accepted";
}

}  // namespace

std::string SaveFileInput(std::string_view bytes) {
    std::string saveFile;
    try {
        const std::string text = Telvo::Utils::DecodeSaveFile(bytes);
        if (Telvo::Utils::EncodeSaveFile(text) != bytes)
            throw Broken("an accepted save file is not what the writer makes of its text");
        const std::string record = ReadRecordText(text);
        saveFile = record == "accepted" ? record : "its record " + record;
    } catch (const Telvo::Utils::SaveFileError& e) {
        saveFile = std::string("rejected: ") + e.what();
    }
    // The same bytes as the record's JSON text, so the JSON reader is explored without
    // the mutator having to keep the stream's byte count right.
    return "save file: " + saveFile + "; record text: " + ReadRecordText(bytes);
}

}  // namespace fuzz
