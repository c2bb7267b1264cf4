#pragma once
// RecordReader: maps one JSON object onto a record by member name, strictly. Where the JSON
// library would accept silently (2.9 or true into an int, -1 into an unsigned, an overflowing
// number, a misspelt key that leaves a field at its default, a key given twice), this refuses
// with a ContentError naming the file, the record and the field.
//
//   RecordReader r(object, file, "record 3 of \"levels\"");
//   r.Field("mode", level.mode);
//   r.IntList("clueIDs", level.clueIDs);
//   r.Done();  // unknown keys, then missing fields
#include <climits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/tables/content_error.h"

namespace game {

class RecordReader {
public:
    RecordReader(const nlohmann::json& object, std::string file, std::string where);

    /// A JSON integer within 32 bits.
    void Field(const char* name, int& out);
    /// Any JSON number.
    void Field(const char* name, double& out);
    /// A JSON string.
    void Field(const char* name, std::string& out);
    /// A JSON string holding a secret: a fault message never quotes the value.
    void SecretField(const char* name, std::string& out);
    /// A string of "/"-separated decimal integers ("" for none); with `count` >= 0 exactly that
    /// many; every piece >= `min`.
    void IntList(const char* name, std::string& out, int count = -1, int min = INT_MIN);
    /// Checks an int field already read against a lower bound.
    void AtLeast(const char* name, int value, int min);
    /// Throws for a key that is no field (naming a missing field it may stand for), then for the
    /// first missing field.
    void Done();

    /// Throws a ContentError about this record.
    [[noreturn]] void Fail(ContentErrorId id, const std::string& field,
                           const std::string& message) const;

private:
    const nlohmann::json* Take(const char* name);

    const nlohmann::json& object_;
    std::string file_, where_;
    std::vector<std::string> declared_;
    std::vector<std::string> missing_;
};

/// Parses JSON text. Throws NotJson with the line and column of the fault, or DuplicateKey.
nlohmann::json ParseJsonStrict(const std::string& text, const std::string& file);

/// A short text for a JSON value in messages: `2.9`, `true`, `"abc"` (cut to 40 characters).
std::string DescribeJson(const nlohmann::json& value);

}  // namespace game
