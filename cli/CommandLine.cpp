/*
 * Stores a command's option values by name and answers reads from them. Each access first goes
 * through OwnRow, which finds the command's own row, so a read of an option outside its table
 * throws; Value and ChoiceValue then fall back on that row's default.
 */
#include "CommandLine.h"

#include <stdexcept>

const TOptionRow &TCommandLine::OwnRow(const TOptionRow &option) const
{
    for (const TOptionRow &row : FCommand->Options) {
        // Names are compared, not addresses, because the command tables hold copies of the option
        // rows.
        if (row.Name == option.Name)
            return row;
    }
    throw std::logic_error("rpx-convert: an option read that the command does not take");
}

bool TCommandLine::IsSet(const TOptionRow &option) const
{
    return FValues.contains(OwnRow(option).Name.toString());
}

QString TCommandLine::Value(const TOptionRow &option) const
{
    const TOptionRow &row = OwnRow(option);
    return FValues.value(row.Name.toString(), row.Default.toString());
}

int TCommandLine::ChoiceValue(const TOptionRow &option) const
{
    const TOptionRow &row = OwnRow(option);
    if (const auto chosen = FChoices.constFind(row.Name.toString()); chosen != FChoices.cend())
        return *chosen;
    if (const TChoice *choice = row.FindChoice(row.Default))
        return choice->Value;
    // A switch that was never set ends here, having no choices to search.
    throw std::logic_error("rpx-convert: a choice read of a row without a default");
}

void TCommandLine::Set(const TOptionRow &option, const QString &value)
{
    const TOptionRow &row = OwnRow(option);
    FValues.insert(row.Name.toString(), value);
    // The word becomes its enum value here, once: the parser has checked it.
    if (const TChoice *choice = row.FindChoice(value))
        FChoices.insert(row.Name.toString(), choice->Value);
}
