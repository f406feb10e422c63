/*
 * Picks the store's backend at compile time: the registry on Windows, where storePath goes unused,
 * a .reg file elsewhere.
 */
#include "Hive.h"

#ifdef Q_OS_WIN
#include "WinRegistryHive.h"
#else
#include "RegFileHive.h"
#endif

std::unique_ptr<THive> MakeHive([[maybe_unused]] const QString& storePath, TStoreAccess access) {
#ifdef Q_OS_WIN
    return std::make_unique<TWinRegistryHive>(access);
#else
    return std::make_unique<TRegFileHive>(storePath, access);
#endif
}
