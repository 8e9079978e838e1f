#pragma once

#include <QString>

// The successor's tables and columns the converter relies on.
namespace RpxTables {
inline const QString Benutzer = QStringLiteral("tab_benutzer");
inline const QString Plan = QStringLiteral("tab_plan");
inline const QString PlanId = QStringLiteral("Plan_ID");
inline const QString PlanIdPrefix = QStringLiteral("PL");
} // namespace RpxTables
