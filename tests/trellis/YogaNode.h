#pragma once

#include <yoga/Yoga.h>

#include <memory>

namespace klvtest
{

/** A Yoga node freed with its owner. */
using YogaNode = std::unique_ptr<YGNode, decltype (&YGNodeFree)>;

inline YogaNode makeYogaNode()
{
    return { YGNodeNew(), &YGNodeFree };
}

} // namespace klvtest
