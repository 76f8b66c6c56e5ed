/*
 * Points `instance` at the latest component to awake; destroying an older one leaves it alone.
 */
#include "core/Config.h"

void Config::Awake()
{
    instance = this;
}

void Config::OnDestroy()
{
    if (instance == this) instance = nullptr;
}
