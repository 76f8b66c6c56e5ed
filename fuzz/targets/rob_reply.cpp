// Replies of the rob server, the first byte choosing the route: rob, rob/trigger, rob/add,
// rob/change, rob/record, rob/result. The amounts and the history dates are rendered as the rob
// screens render them.
#include "FuzzTarget.h"
#include "rewards/rob/RobRecords.h"
#include "ui/WindowHelp.h"

namespace {

void ShowTargets(const std::vector<TR::Rob::RobModule>& list)
{
    for (const auto& target : list) TR::Rob::AmountText(target.money);
}

}  // namespace

MAHJONG_FUZZ_TARGET(rob_reply)
{
    using namespace TR::Rob;
    if (size == 0) return;
    static const char* const kTypes[] = {"GCData_Rob",        "GCData_Rob_Trigger", "GCData_Rob_Add",
                                         "GCData_Rob_Change", "GCData_Rob_Record",  "GCData_Rob_Result"};
    const std::string type = kTypes[data[0] % 6];
    const std::string text = fuzzing::Text(data + 1, size - 1);
    const std::unique_ptr<GCData> reply = ParseReply(type, text);
    if (!reply) return;
    if (auto* rob = dynamic_cast<GCData_Rob*>(reply.get())) {
        AmountText(rob->sumCash);
        ShowTargets(rob->robList);
    } else if (auto* trigger = dynamic_cast<GCData_Rob_Trigger*>(reply.get())) {
        AmountText(trigger->redMoney);
        AmountText(trigger->sumCash);
        ShowTargets(trigger->robList);
    } else if (auto* change = dynamic_cast<GCData_Rob_Change*>(reply.get())) {
        ShowTargets(change->robList);
    } else if (auto* record = dynamic_cast<GCData_Rob_Record*>(reply.get())) {
        for (const auto& line : record->record) {
            AmountText(line.param);
            WindowHelp::GetDate(line.createTime);
        }
    }
}
