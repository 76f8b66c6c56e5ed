/*
 * Evaluates rule expressions over a table of named values and checks both the answer and the error
 * log, because a broken expression gives false just like one that does not hold. The fixture
 * listens to the log and sorts the lines by type. The last test calls the evaluator directly,
 * where a bad expression throws instead of being logged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/EngineFixture.h"
#include "common/EvalUtils.h"
#include "common/ExpressionEvaluator.h"
#include "engine/Log.h"

using TovrelGames::Utils::EvalUtils;
using TovrelGames::Utils::EvalValue;

namespace {

// Records the log lines written during a test.
class EvalUtilsTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The callback captures this, so it must not stay subscribed beyond TearDown.
        sub_ = engine::Log::Subscribe([this](const std::string& line, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error)
                errors_.push_back(line);
            else
                infos_.push_back(line);
        });
    }
    void TearDown() override
    {
        engine::Log::Unsubscribe(sub_);
        EngineFixture::TearDown();
    }
    int sub_ = 0;
    // infos_ takes whatever is not an Error, warnings included.
    std::vector<std::string> errors_, infos_;

    // Covers int64_t, double, string, bool and float. A plain int is left out because it logs a
    // type error, which would upset the error column.
    const std::map<std::string, EvalValue> values_{
        {"level", int64_t(12)}, {"ratio", 0.75}, {"channel", std::string("huawei")}, {"vip", true}, {"score", 2.5f}};
};

TEST_F(EvalUtilsTest, ExpressionTable)
{
    struct Case {
        const char* expr;
        bool result;
        bool error;
    };
    // Both spellings of equality and inequality are accepted, and a doubled quote inside text
    // stands for one quote. In "!vip || channel == 'huawei'" the ! covers vip alone: false or true
    // gives true. A bare boolean is a full condition, but a bare number such as level is an error.
    // Comparisons do not chain, so "1 < 2 < 3" is refused, and the twenty-digit literal is too
    // large for int64_t.
    const std::vector<Case> cases{
        {"level >= 10", true, false},
        {"level > 12", false, false},
        {"level == 12 && vip", true, false},
        {"level = 12 and not vip", false, false},
        {"!vip || channel == 'huawei'", true, false},
        {"channel != \"xiaomi\"", true, false},
        {"channel <> 'huawei'", false, false},
        {"(level < 5 or ratio < 1.0) and score >= 2.5", true, false},
        {"NOT (level <= 12)", false, false},
        {"ratio > -1 AND level > -3", true, false},
        {"'it''s' == \"it's\"", true, false},
        {"channel == 'wow!'", false, false},  // "!" inside text is text
        {"LEVEL == 12", true, false},         // names match ignoring case
        {"true", true, false},
        {"vip == false", false, false},
        {"RAND >= 0 and RAND < 100", true, false},
        // Malformed or ill-typed: logged and false.
        {"", false, true},
        {"   ", false, true},
        {"level >", false, true},
        {"(level > 1", false, true},
        {"level > 1)", false, true},
        {"level > 'a'", false, true},
        {"vip < true", false, true},
        {"unknown == 1", false, true},
        {"level", false, true},
        {"level && vip", false, true},
        {"channel == 'open", false, true},
        {"level # 3", false, true},
        {"1 < 2 < 3", false, true},
        {"12abc > 1", false, true},
        {"99999999999999999999 > 1", false, true},
    };
    for (auto& c : cases) {
        // Without this, an error from one case would count against the next.
        errors_.clear();
        EXPECT_EQ(EvalUtils::EvalExpression(std::string(c.expr), values_), c.result) << c.expr;
        EXPECT_EQ(!errors_.empty(), c.error) << c.expr << (errors_.empty() ? "" : ": " + errors_.front());
    }
}

TEST_F(EvalUtilsTest, MissingExpressionIsAnError)
{
    EXPECT_FALSE(EvalUtils::EvalExpression(std::nullopt, values_));
    ASSERT_EQ(errors_.size(), 1u);
}

TEST_F(EvalUtilsTest, ValuesAreLoggedAndIntIsTheTypeError)
{
    // The type error does not stop the evaluation: count still takes part as 3, so the result is
    // true.
    EXPECT_TRUE(EvalUtils::EvalExpression(std::string("count == 3"), {{"count", 3}}));
    EXPECT_EQ(errors_, std::vector<std::string>{"EvalExpression GetType Error!"});
    EXPECT_NE(std::find(infos_.begin(), infos_.end(), "key=count, value=3"), infos_.end());
}

TEST_F(EvalUtilsTest, RandIsADrawFromTheSeededGenerator)
{
    // The first draw after seeding reveals the number, and seeding again makes the evaluation draw
    // it too. This holds as long as RAND is the first draw the evaluation makes, over the same
    // range.
    engine::Random::Seed(7);
    int expected = engine::Random::Range(0, 100);
    engine::Random::Seed(7);
    EXPECT_TRUE(EvalUtils::EvalExpression("RAND == " + std::to_string(expected), {}));
    // A caller's value named rand does not stand in for the built-in RAND: the result is false
    // although the value is 1.
    EXPECT_FALSE(EvalUtils::EvalExpression(std::string("rand == 1"), {{"rand", int64_t(1)}}));
    EXPECT_FALSE(errors_.empty());
}

TEST(ExpressionEvaluator, ThrowsTheDocumentedError)
{
    using TovrelGames::Utils::ExpressionError;
    using TovrelGames::Utils::ExpressionEvaluator;
    EXPECT_THROW(ExpressionEvaluator::Evaluate("a >", {}), ExpressionError);
    // A double compares with an integer literal by value: 1.5 > 1 holds.
    EXPECT_TRUE(ExpressionEvaluator::Evaluate("a > 1", {{"a", ExpressionEvaluator::Value::Double(1.5)}}));
}

}  // namespace
