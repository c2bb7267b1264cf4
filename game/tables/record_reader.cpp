/*
 * Reads JSON strictly and turns its faults into ContentErrors that say where they lie.
 * ParseJsonStrict first checks nesting, then parses while a callback watches for repeated keys,
 * and returns the whole document. A RecordReader then walks one object of it: each read goes
 * through Take, which notes the name as declared and, if the key is absent, as missing. Done
 * compares those two lists with the keys actually present, so it must be called last, after every
 * field of the record has been read. Until then an absent key goes unreported and leaves the
 * caller's variable as it was.
 */
#include "game/tables/record_reader.h"

#include <set>

#include "engine/core/core.h"
#include "game/tables/game_tools.h"

namespace game {
using nlohmann::json;
using engine::Excerpt;

namespace {

// The deepest nesting a table has is 3 (root object, its array, a record); settings files have
// 1. Anything far deeper is refused before a parser or a printer recurses over it.
constexpr int kMaxDepth = 32;

// 1-based line and column (in characters) of byte `offset` of `text`.
std::pair<int, int> Position(const std::string& text, size_t offset) {
    int line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {  // continuation bytes belong to the character before
            ++column;
        }
    }
    return {line, column};
}

// Throws TooDeep at the first bracket that opens level kMaxDepth + 1.
void CheckNesting(const std::string& text, const std::string& file) {
    // With kMaxDepth at 32, the 33rd bracket open at once throws. Surplus closing brackets merely
    // take the depth below zero; the parser rejects such text afterwards.
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) {
                auto [line, column] = Position(text, i);
                throw ContentError(ContentErrorId::TooDeep, file, line, column,
                                   "arrays and objects nest deeper than " +
                                       std::to_string(kMaxDepth) +
                                       " levels here; a table needs 3");
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

// The parser's explanation without its position (given separately) and without the text it
// last read, which may be long or a secret ("syntax error while parsing object key - unexpected
// '}'; expected string literal").
std::string ParseProblem(const std::string& what) {
    std::string why = what;
    size_t at = why.find("parse error");
    if (at != std::string::npos) {
        size_t colon = why.find(": ", at);
        why = colon == std::string::npos ? why.substr(at) : why.substr(colon + 2);
    }
    const std::string lastRead = "; last read: '";
    size_t token = why.find(lastRead);
    if (token != std::string::npos) {
        // What follows the token is "; expected " and one of the parser's token names, or
        // nothing; the token itself may hold anything, that phrase included.
        static const char* const kExpected[] = {
            "true literal", "false literal", "null literal", "string literal", "number literal",
            "'['", "'{'", "']'", "'}'", "':'", "','", "end of input", "'[', '{', or a literal",
            "value"};
        std::string expected;
        for (const char* name : kExpected) {
            const std::string tail = std::string("'; expected ") + name;
            // The first size test keeps the unsigned subtraction from wrapping. The tail must end
            // the message and start no earlier than the token itself, so the marker is never taken
            // for part of it. Dropping the tail's first character removes the token's closing
            // quote: "; last read: 'abc'; expected ']'" becomes "; expected ']'".
            if (why.size() >= tail.size() && why.compare(why.size() - tail.size(), tail.size(), tail) == 0 &&
                why.size() - tail.size() >= token + lastRead.size())
                expected = tail.substr(1);
        }
        why.erase(token);
        why += expected;
    }
    return why;
}

}  // namespace

// Keeps a reference to the object, not a copy, so the parsed document must outlive the reader. The
// value must be a JSON object, since Done asks its iterators for keys.
RecordReader::RecordReader(const json& object, std::string file, std::string where)
    : object_(object), file_(std::move(file)), where_(std::move(where)) {}

void RecordReader::Fail(ContentErrorId id, const std::string& field,
                        const std::string& message) const {
    throw ContentError(id, file_, where_, field, message);
}

// The name is declared whether or not the key exists, because Done treats whatever was not
// declared as unknown. Missing names keep the order of reading, which decides the one Done
// reports. The returned pointer points into the caller's document.
const json* RecordReader::Take(const char* name) {
    declared_.emplace_back(name);
    auto it = object_.find(name);
    if (it == object_.end()) {
        missing_.emplace_back(name);
        return nullptr;
    }
    return &*it;
}

// The library's integer test holds for both signed and unsigned values but not for fractions, so
// 2.0 is refused as a wrong type. An integer too large for 64 bits is parsed as a floating number
// and is refused the same way.
void RecordReader::Field(const char* name, int& out) {
    const json* v = Take(name);
    if (!v) return;
    if (!v->is_number_integer())
        Fail(ContentErrorId::WrongType, name, "expected an integer, got " + DescribeJson(*v));
    if (v->is_number_unsigned()) {
        // Compared as unsigned, since a value of 2^63 or more read as int64_t would turn negative
        // and slip under the upper bound. For example, 3000000000 exceeds 2147483647 and is out of
        // range.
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

// Integers are accepted too, so 5 is read as 5.0; true and "5" are not numbers and fail.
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
    // DescribeJson is avoided on purpose: a secret written without quotes, as a number, would be
    // printed in full by it.
    if (!v->is_string()) Fail(ContentErrorId::WrongType, name, "expected a string");
    out = v->get<std::string>();
}

// The list stays in the record as text; the split integers serve only the checks. With count 2 and
// min 1, "3/5" passes, "3" fails on the count and "3/0" on the minimum. Because the text is stored
// before those checks, `out` already holds the rejected value when one of them throws.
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
             Excerpt(out) + " is not a list of integers separated by \"/\"");
    // A negative count, the default, accepts a list of any length.
    if (count >= 0 && int(ints->size()) != count)
        Fail(ContentErrorId::BadList, name,
             Excerpt(out) + " holds " + std::to_string(ints->size()) + " entries; it needs " +
                 std::to_string(count));
    for (int n : *ints)
        if (n < min)
            Fail(ContentErrorId::OutOfRange, name,
                 Excerpt(out) + " holds " + std::to_string(n) + "; entries must be at least " +
                     std::to_string(min));
}

// Looks at the value passed in, not at the JSON, so call it after Field. If the key was absent, it
// judges whatever the record held beforehand.
void RecordReader::AtLeast(const char* name, int value, int min) {
    if (value < min)
        Fail(ContentErrorId::OutOfRange, name,
             std::to_string(value) + " is below the smallest allowed value " + std::to_string(min));
}

// Unknown keys come first because a misspelling causes both faults. If "mod" stands where "mode"
// was read, the error names "mod" and adds that "mode" is missing, which is more useful than the
// second half alone.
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

// Scalars are shown by value, strings through Excerpt, and containers by kind alone, which keeps
// messages short whatever the document holds.
std::string DescribeJson(const json& value) {
    // Never the whole value: it may be megabytes long, or nested deep enough that printing it
    // would recurse without end.
    switch (value.type()) {
        case json::value_t::string:
            return "the string " + Excerpt(value.get_ref<const std::string&>());
        case json::value_t::boolean:
            return value.get<bool>() ? "the boolean true" : "the boolean false";
        case json::value_t::number_float:
            return "the fractional number " + value.dump();  // a number prints short
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return value.dump();
        case json::value_t::null:
            return "null";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
}

json ParseJsonStrict(const std::string& text, const std::string& file) {
    // Must precede json::parse, so that the depth limit is in force before the library builds or
    // destroys nested values.
    CheckNesting(text, file);
    // The library keeps the last of two equal keys silently; a parse callback spots them.
    struct Level {
        // One Level exists per container still open. Keys are gathered per object, so the same key
        // in two sibling records is no duplicate. Items counts the objects and arrays opened
        // directly inside an array; plain values do not raise it.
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
                // The parent is counted before the child is pushed, so inside the third record of
                // a table the array's count is already 3.
                if (!stack.empty() && !stack.back().isObject) ++stack.back().items;
                stack.push_back({event == json::parse_event_t::object_start, {}, 0});
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!stack.empty()) stack.pop_back();
                break;
            case json::parse_event_t::key:
                // The insert reports false when the key was already in this object. Only the first
                // duplicate is kept, with its record number, so later ones cannot replace it. A
                // duplicate in an object nested within record 3 still names record 3, since the
                // count is taken from the second level.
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
        // Returning true keeps each value; the callback only observes and leaves the result
        // unchanged.
        return true;
    };
    json parsed;
    try {
        parsed = json::parse(text, callback);
    } catch (const json::parse_error& e) {
        // The library counts bytes from 1 and Position from 0, hence the subtraction; the guard
        // stops a zero from wrapping.
        auto [line, column] = Position(text, e.byte > 0 ? e.byte - 1 : 0);
        throw ContentError(ContentErrorId::NotJson, file, line, column,
                           "not valid JSON: " + ParseProblem(e.what()));
    } catch (const json::out_of_range& e) {
        // A number beyond any double ("1e999"): the library names it but not where it is.
        std::string what = e.what();
        // The number is taken from between the outer quotes of the library's message and then
        // looked up in the text, where its first occurrence gives the position. If it cannot be
        // found, line and column are given as 0.
        size_t open = what.find('\''), close = what.rfind('\'');
        std::string number =
            open != std::string::npos && close > open ? what.substr(open + 1, close - open - 1) : "";
        size_t at = number.empty() ? std::string::npos : text.find(number);
        auto [line, column] = Position(text, at == std::string::npos ? 0 : at);
        throw ContentError(ContentErrorId::NotJson, file, at == std::string::npos ? 0 : line,
                           at == std::string::npos ? 0 : column,
                           "not valid JSON: the number " + Excerpt(number, 24) +
                               " is too large to read");
    }
    // Raised only after parsing succeeds, so a syntax error anywhere in the text takes precedence
    // over a duplicate key.
    if (!duplicate.empty())
        throw ContentError(ContentErrorId::DuplicateKey, file,
                           duplicateRecord > 0 ? "record " + std::to_string(duplicateRecord) : "",
                           duplicate, "the key appears twice in one object");
    return parsed;
}

}  // namespace game
