// Apart from StoreFixture.cpp, whose <windows.h> declares an HKEY of its own.

#include "StoreFixture.h"

#include "Registry.h"

QString StoreFixture::Path() const {
    return TRegistry::DefaultStorePath();
}
