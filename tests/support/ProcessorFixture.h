#pragma once

#include "core/ApvtsManager.h"
#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "support/BareProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace klvtest
{

/** A fresh processor and its parameter manager, on the message thread. */
struct ProcessorFixture : public ::testing::Test
{
    klvtest::BareProcessor processor;
    tessaline::ApvtsManager& manager = processor.getApvtsManager();

    /** Runs the chain of change messages between the scene managers that a change made on
        this (message) thread starts. Changes from other threads reach the scene on a timer
        instead: wait for their result with pumpMessagesUntil. */
    static void settle()  { runWaitingMessages(); }

    tessaline::PositionList positions()
    {
        tessaline::PositionList list;
        manager.getPositionsLocked (list);
        return list;
    }

    void prepare (double sampleRate)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, 256);
        processor.prepareToPlay (sampleRate, 256);
        settle();
    }
};

inline void expectNear (const juce::Vector3D<double>& actual, const juce::Vector3D<double>& expected, double tolerance = 1.0e-3)
{
    EXPECT_NEAR (actual.x, expected.x, tolerance);
    EXPECT_NEAR (actual.y, expected.y, tolerance);
    EXPECT_NEAR (actual.z, expected.z, tolerance);
}

} // namespace klvtest
