/*
 * Loads JSON text and gives typed, checked access to its nodes. Each view carries the file name
 * and the path to its node, extended at every step down by key or index, so an error can say
 * exactly where the problem is. The readers build on one another: keyed and ranged forms end in
 * the plain ones. Fail throws, so code after a check can rely on that check having passed.
 */
#include "engine/core/JsonView.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {

std::string JsonView::ReadTextFile(const std::string& file, std::uintmax_t maxBytes) {
    std::error_code ec;
    // With the error code a missing path does not throw here; it falls through to the open check
    // and its own message.
    if (std::filesystem::is_directory(file, ec)) throw DataError(file + ": is a directory, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(file + ": cannot open the file");
    // Zero means no limit; a file of exactly maxBytes still passes.
    if (maxBytes > 0) {
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        if (!ec && size > maxBytes)
            throw DataError(file + ": " + std::to_string(size) + " bytes is more than the " + std::to_string(maxBytes) +
                            " such a file may have");
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Tests only for a real read error. An empty file comes back as an empty string and is refused
    // later by the parser.
    if (in.bad()) throw DataError(file + ": cannot read the file");
    return buffer.str();
}

nlohmann::json JsonView::ParseFile(const std::string& file, std::uintmax_t maxBytes) {
    const std::string text = ReadTextFile(file, maxBytes);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // This handler must stand before the general one below, because parse_error derives from
        // nlohmann's base exception.
        std::string what = e.what();
        // nlohmann prefixes "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        auto pos = what.find("parse error");
        throw DataError(file + ": " + (pos == std::string::npos ? what : what.substr(pos)));
    } catch (const nlohmann::json::exception& e) {
        // Anything else the parser refuses, such as a number too large for a double (1e400).
        std::string what = e.what();
        // Cuts the bracketed exception id off the front and keeps the readable rest.
        auto pos = what.find("] ");
        throw DataError(file + ": " + (pos == std::string::npos ? what : what.substr(pos + 2)));
    }
}

std::string JsonView::Where() const { return _file + ": " + (_path.empty() ? std::string("(top level)") : _path); }

void JsonView::Fail(std::string_view problem) const { throw DataError(Where() + ": " + std::string(problem)); }

// False on a node that is not an object, so Optional and the fallback readers treat such a node as
// lacking the key. A key holding null does count as present.
bool JsonView::Has(std::string_view key) const { return _node->is_object() && _node->contains(key); }

JsonView JsonView::operator[](std::string_view key) const {
    if (!_node->is_object()) Fail("expected an object");
    auto it = _node->find(key);
    std::string childPath = _path.empty() ? std::string(key) : _path + "." + std::string(key);
    // Thrown directly rather than through Fail so the message names the missing child, such as
    // "curve[1].time", and not its parent.
    if (it == _node->end()) throw DataError(_file + ": " + childPath + ": missing");
    return JsonView(*it, _file, childPath);
}

std::optional<JsonView> JsonView::Optional(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return (*this)[key];
}

JsonView JsonView::At(std::size_t index) const {
    if (!_node->is_array()) Fail("expected an array");
    if (index >= _node->size()) Fail("index " + std::to_string(index) + " is out of range");
    // Index steps attach without a dot: element 1 of "curve" becomes "curve[1]".
    return JsonView((*_node)[index], _file, _path + "[" + std::to_string(index) + "]");
}

std::size_t JsonView::Size() const {
    if (!_node->is_array()) Fail("expected an array");
    return _node->size();
}

double JsonView::Double() const {
    if (!_node->is_number()) Fail("expected a number");
    double v = _node->get<double>();
    if (!std::isfinite(v)) Fail("expected a finite number");
    return v;
}

float JsonView::Float() const {
    double v = Double();
    // Checked before narrowing: 1e39 is a valid double but does not fit a float, and converting it
    // would be undefined.
    if (std::fabs(v) > std::numeric_limits<float>::max()) Fail("number is out of range");
    return static_cast<float>(v);
}

int JsonView::Int() const {
    if (!_node->is_number_integer()) {
        if (_node->is_number_float()) {
            double d = _node->get<double>();
            // A whole number written with a fraction part is accepted, so 3.0 reads as 3 while 3.5
            // fails. The bound keeps the cast within int.
            if (d == std::floor(d) && std::fabs(d) < 2147483647.0) return static_cast<int>(d);
        }
        Fail("expected an integer");
    }
    // Large unsigned values would wrap when read as signed.
    if (_node->is_number_unsigned() && _node->get<unsigned long long>() > 2147483647ULL)
        Fail("integer is out of range");
    auto v = _node->get<long long>();
    if (v < -2147483648LL || v > 2147483647LL) Fail("integer is out of range");
    return static_cast<int>(v);
}

bool JsonView::Bool() const {
    if (!_node->is_boolean()) Fail("expected true or false");
    return _node->get<bool>();
}

std::string JsonView::String() const {
    if (!_node->is_string()) Fail("expected a string");
    return _node->get<std::string>();
}

// The fallback covers only an absent key; a key that is present with the wrong type still fails.
float JsonView::Float(std::string_view key, float fallback) const { return Has(key) ? (*this)[key].Float() : fallback; }
int JsonView::Int(std::string_view key, int fallback) const { return Has(key) ? (*this)[key].Int() : fallback; }
bool JsonView::Bool(std::string_view key, bool fallback) const { return Has(key) ? (*this)[key].Bool() : fallback; }
std::string JsonView::String(std::string_view key, std::string fallback) const {
    return Has(key) ? (*this)[key].String() : fallback;
}

float JsonView::Float(const NumberRange& range) const {
    const float v = Float();
    // Problem yields a message only when the value breaks the range, and Fail adds the file and
    // path to it.
    if (auto problem = range.Problem(v)) Fail(*problem);
    return v;
}

int JsonView::Int(const NumberRange& range) const {
    const int v = Int();
    if (auto problem = range.Problem(v)) Fail(*problem);
    return v;
}

float JsonView::Float(std::string_view key, float fallback, const NumberRange& range) const {
    // The range applies to values from the file; the fallback is returned unchecked.
    return Has(key) ? (*this)[key].Float(range) : fallback;
}

int JsonView::Int(std::string_view key, int fallback, const NumberRange& range) const {
    return Has(key) ? (*this)[key].Int(range) : fallback;
}

std::pair<float, float> JsonView::FloatMinMax(const NumberRange& each, std::string_view unit) const {
    // The shape is tested first, so [1] reports the expected form instead of an index out of
    // range.
    if (!IsArray() || Size() != 2)
        Fail(unit.empty() ? "expected [min, max]" : "expected [min, max] in " + std::string(unit));
    const float lo = At(0).Float(each);
    const float hi = At(1).Float(each);
    // Equal ends are allowed: [2, 2] passes and [3, 2] fails.
    if (lo > hi) Fail("min " + NumberRange::Format(lo) + " is above max " + NumberRange::Format(hi));
    return {lo, hi};
}

// Without this, a misspelt optional key would silently read as absent and take its default.
// Matching is exact, including case.
void JsonView::RejectUnknownKeys(std::initializer_list<std::string_view> allowed) const {
    if (!_node->is_object()) Fail("expected an object");
    for (auto it = _node->begin(); it != _node->end(); ++it) {
        bool known = false;
        for (auto a : allowed) known = known || a == it.key();
        if (!known) {
            std::string childPath = _path.empty() ? it.key() : _path + "." + it.key();
            throw DataError(_file + ": " + childPath + ": unknown key");
        }
    }
}

}  // namespace engine
