/*
 * Turns a User into JSON text and back. ToJsonText builds an ordered document with the ToJson
 * overloads; UserFromJsonText parses the text, requires an object at the top and picks the fields
 * out by name. The Read helpers leave their target untouched when a property is missing, so the
 * struct defaults show through. A value of the wrong type goes to Damage, which ends the whole
 * read with UserJsonError.
 */
#include "app/data/UserJson.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace Dto {
namespace {

using Json = nlohmann::ordered_json;

// The order of the pairs is the order in the text, and each name must match the one
// UserFromJsonText looks up, including the lower-case "level".
Json ToJson(const UserProgress& p) {
    return Json{
        {"UpgradeCount", p.UpgradeCount}, {"level", p.Level}, {"XP", p.XP}, {"Money", p.Money}};
}

Json ToJson(const UserConfig& c) {
    return Json{{"Music", c.Music}, {"Vibration", c.Vibration}};
}

// Never returns, so readers can use the value right after their check.
[[noreturn]] void Damage(std::string_view name, std::string_view expected) {
    throw UserJsonError("property \"" + std::string(name) + "\" is not " + std::string(expected));
}

// The pointer refers into `object` and is valid only while that document lives unchanged. A
// property holding null still gives a non-null pointer.
const Json* Find(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

void ReadInt(const Json& object, const char* name, std::int32_t& out) {
    const Json* v = Find(object, name);
    if (!v) return;
    constexpr long long lo = std::numeric_limits<std::int32_t>::min();
    constexpr long long hi = std::numeric_limits<std::int32_t>::max();
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each
    // kind has its own range check. 2147483647 and -5 are accepted; 2147483648, 1.0 and null end
    // in Damage.
    if (v->is_number_unsigned() &&
        v->get<unsigned long long>() <= static_cast<unsigned long long>(hi))
        out = static_cast<std::int32_t>(v->get<unsigned long long>());
    else if (v->is_number_integer() && !v->is_number_unsigned() && v->get<long long>() >= lo &&
             v->get<long long>() <= hi)
        out = static_cast<std::int32_t>(v->get<long long>());
    else
        Damage(name, "a 32-bit integer");
}

void ReadBool(const Json& object, const char* name, bool& out) {
    const Json* v = Find(object, name);
    if (!v) return;
    if (!v->is_boolean()) Damage(name, "a boolean");
    out = v->get<bool>();
}

// A sub-record: absent when missing or null, else an object read into a new T.
template <class T, class ReadFields>
void ReadObject(const Json& object, const char* name, std::optional<T>& out, ReadFields read) {
    const Json* v = Find(object, name);
    if (!v || v->is_null()) return;
    if (!v->is_object()) Damage(name, "an object");
    // Created before its fields are read, so an empty object {} gives a present T with default
    // values, unlike null.
    out.emplace();
    read(*v, *out);
}

}  // namespace

std::string ToJsonText(const User& user) {
    Json doc = Json::object();
    doc["userName"] = user.UserName ? Json(*user.UserName) : Json(nullptr);
    doc["progress"] = user.Progress ? ToJson(*user.Progress) : Json(nullptr);
    doc["config"] = user.User_Config ? ToJson(*user.User_Config) : Json(nullptr);
    // A name with broken UTF-8 is written with U+FFFD in its place, so the file stays readable.
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

User UserFromJsonText(std::string_view text) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        // Library exceptions are translated here so that callers meet a parse failure as
        // UserJsonError.
        throw UserJsonError(std::string("not JSON: ") + e.what());
    }
    if (!doc.is_object()) throw UserJsonError("the record is not a JSON object");

    User user;
    if (const Json* name = Find(doc, "userName"); name && !name->is_null()) {
        if (!name->is_string()) Damage("userName", "a string");
        user.UserName = name->get<std::string>();
    }
    ReadObject(doc, "progress", user.Progress, [](const Json& o, UserProgress& p) {
        ReadInt(o, "UpgradeCount", p.UpgradeCount);
        ReadInt(o, "level", p.Level);
        ReadInt(o, "XP", p.XP);
        ReadInt(o, "Money", p.Money);
    });
    ReadObject(doc, "config", user.User_Config, [](const Json& o, UserConfig& c) {
        ReadBool(o, "Music", c.Music);
        ReadBool(o, "Vibration", c.Vibration);
    });
    return user;
}

}  // namespace Dto
