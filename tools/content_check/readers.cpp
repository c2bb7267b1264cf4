/*
 * Reads JSON tables and key=value texts below an assets folder and collects their faults in a
 * Report, so that one bad row or line does not hide the next. ReadTable goes through ReadJsonFile,
 * checks the outer shape, then tests each row against the caller's field rules and keeps a pointer
 * to it. ReadIntList and the Record getters work on those kept rows later and fall back quietly on
 * a wrong kind. ReadLanguageFile does the same job for texts, line by line. A result's loaded flag
 * says whether there is content to look at, not whether it had faults.
 */
#include "tools/content_check/readers.h"

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/core.h"
#include "game/tables/record_reader.h"

namespace content_check {
using nlohmann::json;

// Joins only the parts that are set, so a fault in row 2 of a table reads "warning: T.json:
// rows[2] (id 5): cost: is missing". An empty file name means that the message already says
// everything, which is how AddFatal stores its line.
std::string Problem::Line() const {
    std::string line = fatal ? "error: " : "warning: ";
    if (file.empty()) return line + message;
    line += file;
    if (!record.empty()) line += ": " + record;
    if (!field.empty()) line += ": " + field;
    return line + ": " + message;
}

namespace {

// A message quotes content: one line, and a short one, whatever the content holds.
std::string OneShortLine(const std::string& text) {
    constexpr size_t kLongest = 400;
    bool plain = text.size() <= kLongest;
    // The byte must be unsigned: where char is signed, the bytes of non-ASCII UTF-8 text would be
    // negative and count as control characters.
    for (unsigned char c : text) plain = plain && c >= 0x20;
    if (plain) return text;
    std::string quoted = engine::Excerpt(text, kLongest);
    // Takes off the opening quote and the last quote of the excerpt, but keeps whatever follows
    // that last quote.
    return quoted.substr(1, quoted.rfind('"') - 1) + quoted.substr(quoted.rfind('"') + 1);
}

}  // namespace

// Every part may quote content, so each is shortened on its own; the stored problem is a warning.
void Report::Add(std::string file, std::string record, std::string field, std::string message) {
    problems_.push_back({OneShortLine(file), OneShortLine(record), OneShortLine(field),
                         OneShortLine(message), false});
}

// Keeps the line whole, without shortening it, and leaves file, record and field empty so that
// Line() prints it straight after "error: ".
void Report::AddFatal(std::string line) {
    problems_.push_back({"", "", "", std::move(line), true});
}

// A missing field or another kind gives 0 instead of an exception. Callers need this because
// ReadTable keeps rows whose fields failed their rules, but they cannot tell such a 0 from a
// stored one.
int Record::Int(const char* field) const {
    auto it = object->find(field);
    return it != object->end() && it->is_number_integer() ? it->get<int>() : 0;
}

// Integers are accepted too and converted, so 20 and 20.0 read alike.
double Record::Number(const char* field) const {
    auto it = object->find(field);
    return it != object->end() && it->is_number() ? it->get<double>() : 0.0;
}

std::string Record::String(const char* field) const {
    auto it = object->find(field);
    return it != object->end() && it->is_string() ? it->get<std::string>() : std::string();
}

namespace {

// Binary mode keeps carriage returns and line feeds as they are on disk, which the language checks
// depend on. An empty file gives an empty string; only a file that cannot be opened gives nullopt.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const char* KindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int:
            return "an integer";
        case FieldKind::Number:
            return "a number";
        case FieldKind::String:
            return "a string";
    }
    return "";
}

bool HasKind(const json& value, FieldKind kind) {
    switch (kind) {
        case FieldKind::Int:
            // 2.9, true and numbers beyond 32 bits are not integers of a record.
            if (!value.is_number_integer()) return false;
            // Unsigned values need their own branch: read as int64_t, 18446744073709551615 would
            // wrap to -1 and pass the range test below.
            if (value.is_number_unsigned()) return value.get<uint64_t>() <= 2147483647u;
            return value.get<int64_t>() >= -2147483648LL && value.get<int64_t>() <= 2147483647LL;
        case FieldKind::Number:
            return value.is_number();
        case FieldKind::String:
            return value.is_string();
    }
    return false;
}

// The index counts from 0. An integer id is added when there is one, otherwise an integer level,
// as in "rows[3] (id 7)"; a row that is no object has just its index.
std::string RecordName(const std::string& member, size_t index, const json& row) {
    std::string name = member + "[" + std::to_string(index) + "]";
    if (!row.is_object()) return name;
    auto id = row.find("id");
    if (id != row.end() && id->is_number_integer()) return name + " (id " + id->dump() + ")";
    auto level = row.find("level");
    if (level != row.end() && level->is_number_integer())
        return name + " (level " + level->dump() + ")";
    return name;
}

}  // namespace

std::optional<json> ReadJsonFile(const std::filesystem::path& assets, const std::string& file,
                                 Report& report) {
    auto text = ReadFile(assets / file);
    if (!text) {
        report.Add(file, "", "", "the file is missing");
        return std::nullopt;
    }
    // The game's parser: the same refusals (nesting, duplicate keys), the same short messages
    // with line and column, and never the text it stopped in.
    try {
        return game::ParseJsonStrict(*text, file);
    } catch (const game::ContentError& e) {
        // The position is added only when the parser knows it, giving "T.json:3:14"; otherwise the
        // file name stands alone.
        report.Add(e.line > 0 ? file + ":" + std::to_string(e.line) + ":" + std::to_string(e.column)
                              : file,
                   e.where, e.field, e.message);
        return std::nullopt;
    }
}

Table ReadTable(const std::filesystem::path& assets, const std::string& file, const char* member,
                const std::vector<FieldRule>& fields, Report& report) {
    Table table;
    table.file = file;
    auto root = ReadJsonFile(assets, file, report);
    if (!root) return table;
    table.root = std::move(*root);
    // The order matters: the object test comes before the member lookup, and contains() comes
    // before operator[], which would otherwise insert a null member.
    if (!table.root.is_object() || table.root.size() != 1 || !table.root.contains(member) ||
        !table.root[member].is_array()) {
        report.Add(file, "", member,
                   std::string("the table must be one object whose only member \"") + member +
                       "\" is an array of records");
        return table;
    }
    // Set once the outer shape is right, so a table with faulty rows still counts as loaded.
    table.loaded = true;
    const json& rows = table.root[member];
    for (size_t i = 0; i < rows.size(); ++i) {
        const json& row = rows[i];
        std::string name = RecordName(member, i, row);
        if (!row.is_object()) {
            report.Add(file, name, "", "is not a record object");
            continue;
        }
        // Gathers the names the rules mention, so that the loop over the row's own keys can report
        // those no rule knows.
        std::set<std::string> known;
        for (const FieldRule& rule : fields) {
            known.insert(rule.name);
            auto it = row.find(rule.name);
            if (it == row.end())
                report.Add(file, name, rule.name, "is missing");
            else if (!HasKind(*it, rule.kind))
                report.Add(file, name, rule.name,
                           std::string("must be ") + KindName(rule.kind) + ", not " +
                               game::DescribeJson(*it));
        }
        for (auto it = row.begin(); it != row.end(); ++it)
            if (!known.count(it.key()))
                report.Add(file, name, it.key(), "is no field of this record (misspelt?)");
        // Rows with missing or wrong fields are kept, while those that are no objects were
        // skipped, so positions in records can differ from the array index. The pointer leads into
        // table.root, whose rows must stay unchanged while the records are in use.
        table.records.push_back({name, &row});
    }
    return table;
}

// Empty pieces are kept: "1//2" gives "1", "" and "2", a trailing separator gives a last empty
// piece, and empty text gives one empty piece. The result therefore never has zero pieces.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        pieces.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

// Empty text is a valid empty list, tested first because Split would return one empty piece for
// it. "3/12" gives 3 and 12, while "3/" fails with an empty bad piece. One bad piece rejects the
// whole list; bad may be null and is written only on failure.
std::optional<std::vector<int>> ParseIntList(const std::string& text, std::string* bad) {
    std::vector<int> values;
    if (text.empty()) return values;
    for (const std::string& piece : Split(text, '/')) {
        int value = 0;
        const char* end = piece.data() + piece.size();
        auto [ptr, ec] = std::from_chars(piece.data(), end, value);
        // from_chars stops at the first character it cannot use, so "12a" is caught by ptr not
        // reaching the end. A value too large for int is caught by ec.
        if (piece.empty() || ec != std::errc() || ptr != end) {
            if (bad) *bad = piece;
            return std::nullopt;
        }
        values.push_back(value);
    }
    return values;
}

std::optional<std::vector<int>> ReadIntList(const Table& table, const Record& record,
                                            const char* field, Report& report) {
    auto it = record.object->find(field);
    if (it == record.object->end() || !it->is_string()) return std::nullopt;  // reported already
    std::string bad;
    auto values = ParseIntList(it->get<std::string>(), &bad);
    if (!values)
        report.Add(table.file, record.name, field,
                   "\"" + bad + "\" in \"" + it->get<std::string>() +
                       "\" is not a decimal integer (lists are integers separated by \"/\")");
    return values;
}

bool IsValidUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = text[i];
        int extra = c < 0x80           ? 0
                    : (c >> 5) == 0x6  ? 1
                    : (c >> 4) == 0xE  ? 2
                    : (c >> 3) == 0x1E ? 3
                                       : -1;
        // The sequence's last byte is at i + extra, so a character cut off by the end of the text
        // fails here, before the loop reads its continuation bytes.
        if (extra < 0 || i + extra >= text.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += extra + 1;
    }
    return true;
}

// Counts columns, two for characters in the wide East Asian ranges below and one for others. The
// bytes E4 B8 AD give 4, then 0x138, then 0x4E2D, which is wide. Malformed text does not stop it:
// the inner loop ends at the end of the text.
int DisplayWidth(const std::string& text) {
    int width = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        uint32_t cp = c;
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : 3;
        // Strips the length marker from the lead byte, leaving 5, 4 or 3 payload bits for 1, 2 or
        // 3 further bytes.
        if (extra > 0) cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += extra + 1;
        bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                    (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                    (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                    (cp >= 0xFFE0 && cp <= 0xFFE6);
        width += wide ? 2 : 1;
    }
    return width;
}

LanguageFile ReadLanguageFile(const std::filesystem::path& assets, const std::string& file,
                              Report& report) {
    LanguageFile lang;
    lang.file = file;
    auto text = ReadFile(assets / file);
    if (!text) {
        report.Add(file, "", "", "the file is missing");
        return lang;
    }
    // Set before the content checks, so a file with faults is still split into entries for later
    // checks.
    lang.loaded = true;
    if (!IsValidUtf8(*text)) report.Add(file, "", "", "is not valid UTF-8");
    if (text->rfind("\xEF\xBB\xBF", 0) == 0)
        report.Add(file, "", "", "starts with a byte-order mark, which would join the first key");
    if (!text->empty() && text->back() == '\n')
        report.Add(file, "", "",
                   "ends with a line feed: the empty piece after it has no \"=\" and the game "
                   "reads every piece as an entry");
    std::vector<std::string> lines = Split(*text, '\n');
    // Without this the empty last piece would be reported a second time, as a line with no "=".
    if (!text->empty() && text->back() == '\n') lines.pop_back();  // reported above
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::string where = "line " + std::to_string(i + 1);
        if (line.find('\r') != std::string::npos)
            report.Add(file, where, "",
                       "holds a carriage return; values are taken as written, so it would show");
        // Only the first "=" separates, so "a=b=c" has the key "a" and the value "b=c".
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            report.Add(file, where, "", "has no \"=\" (every line is key=value, empty lines too)");
            continue;
        }
        std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        if (key.empty()) report.Add(file, where, "", "has an empty key");
        if (!key.empty() &&
            (key.front() == ' ' || key.back() == ' ' || key.front() == '\t' || key.back() == '\t'))
            report.Add(file, where, key, "the key has spaces around it; keys are taken as written");
        if (lang.byKey.count(key))
            report.Add(file, where, key, "repeats a key; the later line would replace the earlier");
        // Entries keep every pair in file order, repeated keys included, while byKey holds the
        // last value for each key.
        lang.entries.emplace_back(key, value);
        lang.byKey[key] = value;
    }
    return lang;
}

}  // namespace content_check
