#pragma once

#include "CommandTable.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <type_traits>
#include <utility>

// A command's line once the parser took it: every value checked against its
// row. Values are read by the rows of the command's table.
class TCommandLine
{
public:
    explicit TCommandLine(const TCommandSyntax &command) : FCommand(&command) {}

    const TCommandSyntax &Command() const { return *FCommand; }
    bool IsSet(const TOptionRow &option) const;
    // The option's value, or its default when it is not given.
    QString Value(const TOptionRow &option) const;
    // The value of a Choice row's word (or of its default) as the enum its
    // choices stand for.
    template <typename E> E Chosen(const TOptionRow &option) const
    {
        static_assert(std::is_enum_v<E>);
        return E(ChoiceValue(option));
    }
    // The positional arguments, at least as many as the command requires.
    const QStringList &Arguments() const { return FArguments; }

    // For the parser.
    void Set(const TOptionRow &option, const QString &value);
    void SetArguments(QStringList arguments) { FArguments = std::move(arguments); }

private:
    // The row of the command's table that `option` stands for: reading an
    // option the command does not take is a fault of the program.
    const TOptionRow &OwnRow(const TOptionRow &option) const;
    int ChoiceValue(const TOptionRow &option) const;

    const TCommandSyntax *FCommand;
    QHash<QString, QString> FValues;
    QHash<QString, int> FChoices;
    QStringList FArguments;
};
