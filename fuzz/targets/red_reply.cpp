// Replies of the red-packet server, the first byte choosing the route: login, look/ad/v2, cash/v2,
// cash/trigger/v2, cash/record/v2. The amounts and the record date are rendered as the panels do.
#include "FuzzTarget.h"
#include "rewards/RedPacketRecords.h"

MAHJONG_FUZZ_TARGET(red_reply)
{
    if (size == 0) return;
    const std::string text = fuzzing::Text(data + 1, size - 1);
    switch (data[0] % 5) {
        case 0:
            if (const auto r = tovrel::GCLogin::Parse(text)) tovrel::MoneyText(r->sumCash);
            break;
        case 1:
            tovrel::GCLookAd::Parse(text);
            break;
        case 2:
            if (const auto r = tovrel::GCCash::Parse(text)) {
                tovrel::MoneyText(r->redMoney);
                tovrel::MoneyText(r->sumCash);
            }
            break;
        case 3:
            if (const auto r = tovrel::GCCashTrigger::Parse(text)) tovrel::MoneyText(r->surplusCash);
            break;
        default:
            if (const auto r = tovrel::GCCashRecord::Parse(text)) tovrel::CashDateText(r->createTime);
            break;
    }
}
