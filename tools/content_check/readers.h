#pragma once
// Small, independent readers of the packaged content: JSON tables with exactly the declared
// fields, "/" lists of decimal integers, and key=value language files. Every problem they meet is
// added to a Report, naming the file, the record and the field, and reading goes on, so that one
// run lists everything that is wrong.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace content_check {

/// One thing wrong with the content.
struct Problem {
    std::string file;     ///< relative to the assets folder, e.g. "Config/GiftConfig.json"
    std::string record;   ///< e.g. "gifts[2] (id 7)", "line 4"; empty for the whole file
    std::string field;    ///< the field or key; empty when the record as a whole is wrong
    std::string message;  ///< what is wrong
    /// The game refuses to start on it (its own start-up reader said so); else a warning.
    bool fatal = false;

    /// "error: file: record: field: message" (or "warning: ..."), leaving out empty parts.
    std::string Line() const;
};

/// The problems found so far, in the order found.
class Report {
public:
    void Add(std::string file, std::string record, std::string field, std::string message);
    /// A fault that stops the game's start-up, in the game's own words.
    void AddFatal(std::string line);
    const std::vector<Problem>& Problems() const { return problems_; }

private:
    std::vector<Problem> problems_;
};

/// The JSON kinds a record field may have.
enum class FieldKind { Int, Number, String };

struct FieldRule {
    const char* name;
    FieldKind kind;
};

/// One record of a table, with the name the problems use for it.
struct Record {
    std::string name;  ///< "levels[3] (level 4)"
    const nlohmann::json* object = nullptr;

    int Int(const char* field) const;             ///< 0 when absent or not an integer
    double Number(const char* field) const;       ///< 0 when absent or not a number
    std::string String(const char* field) const;  ///< "" when absent or not a string
};

/// A table file: one object whose only member is an array of records.
struct Table {
    std::string file;  ///< relative path, e.g. "Config/LevelConfig.json"
    nlohmann::json root;
    std::vector<Record> records;  ///< only the records that are objects
    bool loaded = false;          ///< the file exists and parses
};

/// Reads assets/<file>, checks its shape and every record's fields (names and JSON kinds).
Table ReadTable(const std::filesystem::path& assets, const std::string& file, const char* member,
                const std::vector<FieldRule>& fields, Report& report);

/// Reads a JSON file of ours (catalogues), reporting a missing file or a parse error.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& assets,
                                           const std::string& file, Report& report);

/// Splits a "/" list of decimal integers ("3/0/12"); nothing when a piece is not a plain
/// 32-bit decimal integer. The empty text is the empty list. `bad` receives the first bad piece.
std::optional<std::vector<int>> ParseIntList(const std::string& text, std::string* bad = nullptr);

/// Reads a list field and reports it when it does not parse.
std::optional<std::vector<int>> ReadIntList(const Table& table, const Record& record,
                                            const char* field, Report& report);

/// A language file: its entries in file order and by key.
struct LanguageFile {
    std::string file;  ///< "Language/English.txt"
    bool loaded = false;
    std::vector<std::pair<std::string, std::string>> entries;
    std::map<std::string, std::string> byKey;  ///< a repeated key keeps the later value
};

/// Reads a key=value file, reporting lines without "=", carriage returns, a final line feed,
/// invalid UTF-8, keys with surrounding spaces and repeated keys.
LanguageFile ReadLanguageFile(const std::filesystem::path& assets, const std::string& file,
                              Report& report);

/// Width of a UTF-8 text in character cells: a CJK or full-width character counts two.
int DisplayWidth(const std::string& text);

/// True when `text` is valid UTF-8.
bool IsValidUtf8(const std::string& text);

/// Splits on a single character; "" gives one empty piece.
std::vector<std::string> Split(const std::string& text, char separator);

}  // namespace content_check
