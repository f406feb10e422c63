/*
 * Gives every including file the same program name and version.
 */
#pragma once

#include <QString>

inline const QString ProgramName = QStringLiteral("Orbilo2");
inline const QString ProgramVersion = QStringLiteral("2.3");
