#pragma once
// ContentError: why a packaged table or language file cannot be used. Start-up stops on the first
// one, before anything is written to the profile, and the app prints `Line()` and exits 1.
#include <stdexcept>
#include <string>

namespace game {

enum class ContentErrorId {
    Missing,       ///< the resource does not exist (or its path was refused)
    NotJson,       ///< the text does not parse as JSON
    BadShape,      ///< the root is not one object with the table's array member
    NotAnObject,   ///< a record is not a JSON object
    MissingField,  ///< a record lacks a field
    UnknownField,  ///< a record carries a key that is no field (a misspelt key)
    DuplicateKey,  ///< an object holds the same key twice
    WrongType,     ///< a field holds the wrong JSON type (2.9 or true for an int, a number for a
                   ///< string)
    OutOfRange,    ///< a number outside its field's range
    BadList,   ///< a "/" list with a piece that is not an integer, or the wrong number of pieces
    BadTable,  ///< the table as a whole breaks a rule (a clue type missing, a language id out of
               ///< place)
    BadLine,   ///< a language line without "=" (an empty line included)
    BadText,   ///< a language file that is empty or not valid UTF-8
    TooDeep,   ///< arrays or objects nested deeper than any table needs
};

/// One failure, with enough to find and fix it.
struct ContentError : std::runtime_error {
    ContentError(ContentErrorId id, std::string file, std::string where, std::string field,
                 std::string message);
    /// A fault at a place in the text: the line starts "file:line:column: " (column 0: none).
    ContentError(ContentErrorId id, std::string file, int line, int column, std::string message);

    ContentErrorId id;
    std::string file;     ///< the file, as "assets/Config/LevelConfig.json"
    std::string where;    ///< the record ("record 3 of \"levels\" (id 7)"), or empty
    int line = 0;         ///< 1-based line of the fault in the text, or 0
    int column = 0;       ///< 1-based column (in characters), or 0
    std::string field;    ///< the field name, or empty
    std::string message;  ///< what is wrong, and the fix where it is not obvious

    /// One line: file (with line and column), record, field, message. Values are quoted only
    /// as short excerpts, so the line stays short whatever the content holds.
    std::string Line() const { return what(); }
};

/// The display name of a resource's file: the assets folder, the path and the extension found
/// (`missingExtension` when there is no file). A path too long to be a real one is cut.
std::string ResourceFileName(const std::string& resourcePath, const std::string& missingExtension);

}  // namespace game
