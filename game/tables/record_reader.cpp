#include "game/tables/record_reader.h"

#include <set>

#include "game/tables/game_tools.h"

namespace game {
using nlohmann::json;

RecordReader::RecordReader(const json& object, std::string file, std::string where)
    : object_(object), file_(std::move(file)), where_(std::move(where)) {}

void RecordReader::Fail(ContentErrorId id, const std::string& field,
                        const std::string& message) const {
    throw ContentError(id, file_, where_, field, message);
}

const json* RecordReader::Take(const char* name) {
    declared_.emplace_back(name);
    auto it = object_.find(name);
    if (it == object_.end()) {
        missing_.emplace_back(name);
        return nullptr;
    }
    return &*it;
}

void RecordReader::Field(const char* name, int& out) {
    const json* v = Take(name);
    if (!v) return;
    if (!v->is_number_integer())
        Fail(ContentErrorId::WrongType, name, "expected an integer, got " + DescribeJson(*v));
    if (v->is_number_unsigned()) {
        if (v->get<uint64_t>() > uint64_t(INT_MAX))
            Fail(ContentErrorId::OutOfRange, name,
                 "the integer " + v->dump() + " does not fit in 32 bits");
    } else {
        int64_t n = v->get<int64_t>();
        if (n < INT_MIN || n > INT_MAX)
            Fail(ContentErrorId::OutOfRange, name,
                 "the integer " + v->dump() + " does not fit in 32 bits");
    }
    out = int(v->get<int64_t>());
}

void RecordReader::Field(const char* name, double& out) {
    const json* v = Take(name);
    if (!v) return;
    if (!v->is_number())
        Fail(ContentErrorId::WrongType, name, "expected a number, got " + DescribeJson(*v));
    out = v->get<double>();
}

void RecordReader::Field(const char* name, std::string& out) {
    const json* v = Take(name);
    if (!v) return;
    if (!v->is_string())
        Fail(ContentErrorId::WrongType, name, "expected a string, got " + DescribeJson(*v));
    out = v->get<std::string>();
}

void RecordReader::SecretField(const char* name, std::string& out) {
    const json* v = Take(name);
    if (!v) return;
    if (!v->is_string()) Fail(ContentErrorId::WrongType, name, "expected a string");
    out = v->get<std::string>();
}

void RecordReader::IntList(const char* name, std::string& out, int count, int min) {
    const json* v = Take(name);
    if (!v) return;
    if (!v->is_string())
        Fail(ContentErrorId::WrongType, name,
             "expected a string of integers separated by \"/\", got " + DescribeJson(*v));
    out = v->get<std::string>();
    auto ints = GameTools::SplitInts(out);
    if (!ints)
        Fail(ContentErrorId::BadList, name,
             "\"" + out + "\" is not a list of integers separated by \"/\"");
    if (count >= 0 && int(ints->size()) != count)
        Fail(ContentErrorId::BadList, name,
             "\"" + out + "\" holds " + std::to_string(ints->size()) + " entries; it needs " +
                 std::to_string(count));
    for (int n : *ints)
        if (n < min)
            Fail(ContentErrorId::OutOfRange, name,
                 "\"" + out + "\" holds " + std::to_string(n) + "; entries must be at least " +
                     std::to_string(min));
}

void RecordReader::AtLeast(const char* name, int value, int min) {
    if (value < min)
        Fail(ContentErrorId::OutOfRange, name,
             std::to_string(value) + " is below the smallest allowed value " + std::to_string(min));
}

void RecordReader::Done() {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        bool known = false;
        for (const auto& d : declared_) known = known || d == it.key();
        if (known) continue;
        std::string message = "unknown key (the record has no such field)";
        if (!missing_.empty()) message += "; the field \"" + missing_.front() + "\" is missing";
        Fail(ContentErrorId::UnknownField, it.key(), message);
    }
    if (!missing_.empty()) Fail(ContentErrorId::MissingField, missing_.front(), "missing");
}

std::string DescribeJson(const json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    if (value.is_string()) return "the string " + text;
    if (value.is_boolean()) return "the boolean " + text;
    if (value.is_number_float()) return "the fractional number " + text;
    if (value.is_null()) return "null";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return text;
}

json ParseJsonStrict(const std::string& text, const std::string& file) {
    // The library keeps the last of two equal keys silently; a parse callback spots them.
    struct Level {
        bool isObject;
        std::set<std::string> keys;
        int items = 0;
    };
    std::vector<Level> stack;
    std::string duplicate;
    int duplicateRecord = -1;
    auto callback = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                if (!stack.empty() && !stack.back().isObject) ++stack.back().items;
                stack.push_back({event == json::parse_event_t::object_start, {}, 0});
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!stack.empty()) stack.pop_back();
                break;
            case json::parse_event_t::key:
                if (!stack.empty() && !stack.back().keys.insert(parsed.get<std::string>()).second &&
                    duplicate.empty()) {
                    duplicate = parsed.get<std::string>();
                    // Root object, its array, then the record: the record's number is the
                    // array's item count at that moment.
                    if (stack.size() >= 3 && !stack[1].isObject) duplicateRecord = stack[1].items;
                }
                break;
            default:
                break;
        }
        return true;
    };
    json parsed;
    try {
        parsed = json::parse(text, callback);
    } catch (const json::parse_error& e) {
        size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        int line = 1, column = 1;
        for (size_t i = 0; i < byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string why = e.what();
        auto colon = why.rfind(": ");
        if (colon != std::string::npos) why = why.substr(colon + 2);
        throw ContentError(ContentErrorId::NotJson, file,
                           "line " + std::to_string(line) + ", column " + std::to_string(column),
                           "", "not valid JSON (" + why + ")");
    }
    if (!duplicate.empty())
        throw ContentError(ContentErrorId::DuplicateKey, file,
                           duplicateRecord > 0 ? "record " + std::to_string(duplicateRecord) : "",
                           duplicate, "the key appears twice in one object");
    return parsed;
}

}  // namespace game
