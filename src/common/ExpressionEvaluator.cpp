#include "common/ExpressionEvaluator.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace TovrelGames::Utils {

namespace {
using Value = ExpressionEvaluator::Value;

enum class Tok {
    Int,
    Double,
    String,
    Name,
    True,
    False,
    And,
    Or,
    Not,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    LParen,
    RParen,
    Minus,
    End
};

// The text is what the parser uses, not always what was written: quoted text has its quotes
// removed and a bracketed name has lost its brackets. pos is the zero-based byte offset of the
// token's start, kept for error messages.
struct Token {
    Tok kind;
    std::string text;
    size_t pos;
};

std::string Lower(std::string s)
{
    // tolower is undefined for negative arguments, and a plain char above 127 may be negative,
    // hence the cast. Bytes are folded one at a time, so multi-byte UTF-8 letters are not folded
    // as characters.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<Token> Tokenize(const std::string& src)
{
    std::vector<Token> out;
    size_t i = 0;
    auto isNameStart = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
    auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; };
    while (i < src.size()) {
        char c = src[i];
        size_t start = i;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        auto two = src.substr(i, 2);
        if (two == "&&") {
            out.push_back({Tok::And, two, start});
            i += 2;
            continue;
        }
        if (two == "||") {
            out.push_back({Tok::Or, two, start});
            i += 2;
            continue;
        }
        if (two == "!=" || two == "<>") {
            out.push_back({Tok::Ne, two, start});
            i += 2;
            continue;
        }
        if (two == "==") {
            out.push_back({Tok::Eq, two, start});
            i += 2;
            continue;
        }
        if (two == "<=") {
            out.push_back({Tok::Le, two, start});
            i += 2;
            continue;
        }
        if (two == ">=") {
            out.push_back({Tok::Ge, two, start});
            i += 2;
            continue;
        }
        switch (c) {
            case '!':
                out.push_back({Tok::Not, "!", start});
                ++i;
                continue;
            case '=':
                out.push_back({Tok::Eq, "=", start});
                ++i;
                continue;
            case '<':
                out.push_back({Tok::Lt, "<", start});
                ++i;
                continue;
            case '>':
                out.push_back({Tok::Gt, ">", start});
                ++i;
                continue;
            case '(':
                out.push_back({Tok::LParen, "(", start});
                ++i;
                continue;
            case ')':
                out.push_back({Tok::RParen, ")", start});
                ++i;
                continue;
            case '-':
                out.push_back({Tok::Minus, "-", start});
                ++i;
                continue;
            default:
                break;
        }
        if (c == '\'' || c == '"') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < src.size()) {
                if (src[i] == c) {
                    if (i + 1 < src.size() && src[i + 1] == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += src[i++];
            }
            if (!closed) throw ExpressionError("unterminated text starting at " + std::to_string(start));
            out.push_back({Tok::String, text, start});
            continue;
        }
        if (c == '[') {
            size_t close = src.find(']', i + 1);
            if (close == std::string::npos)
                throw ExpressionError("unterminated [name] starting at " + std::to_string(start));
            out.push_back({Tok::Name, src.substr(i + 1, close - i - 1), start});
            i = close + 1;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && i + 1 < src.size() && std::isdigit(static_cast<unsigned char>(src[i + 1])))) {
            bool isDouble = false;
            while (i < src.size() && std::isdigit(static_cast<unsigned char>(src[i]))) ++i;
            if (i < src.size() && src[i] == '.') {
                isDouble = true;
                ++i;
                while (i < src.size() && std::isdigit(static_cast<unsigned char>(src[i]))) ++i;
            }
            if (i < src.size() && (src[i] == 'e' || src[i] == 'E')) {
                size_t j = i + 1;
                if (j < src.size() && (src[j] == '+' || src[j] == '-')) ++j;
                if (j < src.size() && std::isdigit(static_cast<unsigned char>(src[j]))) {
                    isDouble = true;
                    i = j;
                    while (i < src.size() && std::isdigit(static_cast<unsigned char>(src[i]))) ++i;
                }
            }
            if (i < src.size() && isNameStart(src[i]))
                throw ExpressionError("malformed number at " + std::to_string(start));
            out.push_back({isDouble ? Tok::Double : Tok::Int, src.substr(start, i - start), start});
            continue;
        }
        if (isNameStart(c)) {
            while (i < src.size() && isNameChar(src[i])) ++i;
            std::string word = src.substr(start, i - start);
            std::string key = Lower(word);
            Tok kind = key == "and"     ? Tok::And
                       : key == "or"    ? Tok::Or
                       : key == "not"   ? Tok::Not
                       : key == "true"  ? Tok::True
                       : key == "false" ? Tok::False
                                        : Tok::Name;
            out.push_back({kind, word, start});
            continue;
        }
        throw ExpressionError(std::string("unexpected character '") + c + "' at " + std::to_string(start));
    }
    out.push_back({Tok::End, "", src.size()});
    return out;
}

const char* KindName(Value::Kind k)
{
    switch (k) {
        case Value::Kind::Bool:
            return "a truth value";
        case Value::Kind::Int:
            return "an integer";
        case Value::Kind::Double:
            return "a number";
        case Value::Kind::String:
            return "a text";
    }
    return "?";
}

bool IsNumber(const Value& v)
{
    return v.kind == Value::Kind::Int || v.kind == Value::Kind::Double;
}
double AsDouble(const Value& v)
{
    return v.kind == Value::Kind::Int ? static_cast<double>(v.i) : v.d;
}

// Recursive descent over the tokens, evaluating as it goes.
class Parser {
public:
    Parser(std::vector<Token> tokens, const std::map<std::string, Value>& columns)
        : t_(std::move(tokens)), columns_(columns)
    {
    }

    Value Run()
    {
        Value v = Or();
        if (Peek().kind != Tok::End)
            throw ExpressionError("unexpected '" + Peek().text + "' at " + std::to_string(Peek().pos));
        return v;
    }

private:
    const Token& Peek() const { return t_[at_]; }
    // Stops advancing at the End marker, so reading again at the end keeps returning End instead
    // of leaving the vector.
    Token Next() { return t_[at_ < t_.size() - 1 ? at_++ : at_]; }

    static bool Truth(const Value& v, const char* op)
    {
        if (v.kind != Value::Kind::Bool)
            throw ExpressionError(std::string("'") + op + "' needs truth values, not " + KindName(v.kind));
        return v.b;
    }

    Value Or()
    {
        // Without an operator the value passes through in its own kind. This is what lets (3) < 4
        // work, as the inner 3 comes back up through this level still an integer.
        Value left = And();
        while (Peek().kind == Tok::Or) {
            Next();
            // The right side must be parsed even when the left already decides the result, because
            // parsing is what moves past its tokens.
            Value right = And();
            bool l = Truth(left, "or"), r = Truth(right, "or");
            left = Value::Bool(l || r);
        }
        return left;
    }

    Value And()
    {
        Value left = Not();
        while (Peek().kind == Tok::And) {
            Next();
            Value right = Not();
            bool l = Truth(left, "and"), r = Truth(right, "and");
            left = Value::Bool(l && r);
        }
        return left;
    }

    Value Not()
    {
        if (Peek().kind == Tok::Not) {
            Next();
            // Calls itself, so repeated negations nest. Since a comparison binds tighter, not a =
            // b negates the whole comparison.
            return Value::Bool(!Truth(Not(), "not"));
        }
        return Comparison();
    }

    Value Comparison()
    {
        Value left = Operand();
        Tok op = Peek().kind;
        if (op != Tok::Eq && op != Tok::Ne && op != Tok::Lt && op != Tok::Le && op != Tok::Gt && op != Tok::Ge)
            return left;
        std::string opText = Next().text;
        Value right = Operand();
        int order = 0;  // -1, 0, 1
        if (IsNumber(left) && IsNumber(right)) {
            if (left.kind == Value::Kind::Int && right.kind == Value::Kind::Int)
                order = (left.i > right.i) - (left.i < right.i);
            else {
                double a = AsDouble(left), b = AsDouble(right);
                order = (a > b) - (a < b);
            }
        } else if (left.kind == Value::Kind::String && right.kind == Value::Kind::String) {
            int c = left.s.compare(right.s);
            order = (c > 0) - (c < 0);
        } else if (left.kind == Value::Kind::Bool && right.kind == Value::Kind::Bool) {
            if (op != Tok::Eq && op != Tok::Ne) throw ExpressionError("'" + opText + "' cannot order truth values");
            order = left.b == right.b ? 0 : 1;
        } else {
            throw ExpressionError(std::string("cannot compare ") + KindName(left.kind) + " with " +
                                  KindName(right.kind));
        }
        switch (op) {
            case Tok::Eq:
                return Value::Bool(order == 0);
            case Tok::Ne:
                return Value::Bool(order != 0);
            case Tok::Lt:
                return Value::Bool(order < 0);
            case Tok::Le:
                return Value::Bool(order <= 0);
            case Tok::Gt:
                return Value::Bool(order > 0);
            default:
                return Value::Bool(order >= 0);
        }
    }

    static Value Number(const Token& tok, bool negative)
    {
        std::string text = (negative ? "-" : "") + tok.text;
        if (tok.kind == Tok::Int) {
            int64_t v = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), v);
            if (r.ec != std::errc() || r.ptr != text.data() + text.size())
                throw ExpressionError("integer out of range: " + text);
            return Value::Int(v);
        }
        char* end = nullptr;
        double d = std::strtod(text.c_str(), &end);
        if (!end || *end != '\0') throw ExpressionError("malformed number: " + text);
        return Value::Double(d);
    }

    Value Lookup(const Token& tok) const
    {
        // An exact match wins outright, so with columns Level and LEVEL the name Level is found at
        // once, while level goes on to the scan and is ambiguous.
        auto exact = columns_.find(tok.text);
        if (exact != columns_.end()) return exact->second;
        const Value* found = nullptr;
        std::string key = Lower(tok.text);
        // The scan runs through the whole map even after a hit, since only a second hit can reveal
        // the ambiguity.
        for (auto& [name, value] : columns_) {
            if (Lower(name) != key) continue;
            if (found) throw ExpressionError("ambiguous name '" + tok.text + "'");
            found = &value;
        }
        if (!found) throw ExpressionError("unknown name '" + tok.text + "'");
        return *found;
    }

    Value Operand()
    {
        Token tok = Next();
        switch (tok.kind) {
            case Tok::Int:
            case Tok::Double:
                return Number(tok, false);
            case Tok::Minus: {
                Token num = Next();
                if (num.kind != Tok::Int && num.kind != Tok::Double)
                    throw ExpressionError("'-' must precede a number at " + std::to_string(tok.pos));
                return Number(num, true);
            }
            case Tok::String:
                return Value::String(tok.text);
            case Tok::True:
                return Value::Bool(true);
            case Tok::False:
                return Value::Bool(false);
            case Tok::Name:
                return Lookup(tok);
            case Tok::LParen: {
                Value v = Or();
                if (Next().kind != Tok::RParen)
                    throw ExpressionError("missing ')' for '(' at " + std::to_string(tok.pos));
                return v;
            }
            case Tok::End:
                throw ExpressionError("expression ends where a value was expected");
            default:
                throw ExpressionError("unexpected '" + tok.text + "' at " + std::to_string(tok.pos));
        }
    }

    std::vector<Token> t_;
    size_t at_ = 0;
    const std::map<std::string, Value>& columns_;
};
}  // namespace

bool ExpressionEvaluator::Evaluate(const std::string& expression, const std::map<std::string, Value>& columns)
{
    auto tokens = Tokenize(expression);
    // A single token can only be the End marker, which means the text was empty or all white
    // space.
    if (tokens.size() == 1) throw ExpressionError("empty expression");
    Value result = Parser(std::move(tokens), columns).Run();
    // A lone number or text is refused rather than read as true when non-zero or non-empty.
    if (result.kind != Value::Kind::Bool)
        throw ExpressionError(std::string("the expression gives ") + KindName(result.kind) + ", not true or false");
    return result.b;
}

}  // namespace TovrelGames::Utils
