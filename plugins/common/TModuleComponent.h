#pragma once

#include "TZqModuleFrame.h"

// The business action component of a module frame, made on first use with the frame's list
// query as its ZqQuery.
template <typename TComponent> TComponent& ModuleComponent(TZqModuleFrame& frame)
{
    auto* component = frame.findChild<TComponent*>(QString(), Qt::FindDirectChildrenOnly);
    if (!component) {
        component = new TComponent(&frame);
        component->SetZqQuery(frame.adoQmain());
    }
    return *component;
}
