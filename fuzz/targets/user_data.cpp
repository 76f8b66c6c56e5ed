// The stored "USER_DATA" progress string. A text that reads back writes a string that reads back
// to the same records.
#include "FuzzTarget.h"
#include "core/UserData.h"

MAHJONG_FUZZ_TARGET(user_data)
{
    const std::string text = fuzzing::Text(data, size);
    std::string why;
    const auto records = UserData::Parse(text, &why);
    if (!records) {
        FUZZ_CHECK(!why.empty());
        return;
    }
    FUZZ_CHECK(!records->empty());
    for (size_t i = 0; i < records->size(); ++i) FUZZ_CHECK((*records)[i].Level == static_cast<int>(i) + 1);
    const auto again = UserData::Parse(UserData::Format(*records));
    FUZZ_CHECK(again && *again == *records);
}
