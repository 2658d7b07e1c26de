#pragma once

#include "core/state/provider_scope.h"

#include "fake_service.h"
#include "stand_in_audio_capture.h"
#include "test_clock.h"

#include <gtest/gtest.h>
#include <memory>

namespace oravela {
class CachedSecureStorage;
class MemorySecureStore;
} // namespace oravela

namespace oravela::tests {

// A test with its own provider scope (installed as current) whose API points at a fresh fake service.
// Time-outs are scaled by `timeoutScale()` so time-out tests take milliseconds. The app's clinic clock reads
// the test's own wall clock.
class ServiceTest : public ::testing::Test
{
protected:
    ServiceTest();
    ~ServiceTest() override;

    FakeService& service() { return *m_service; }
    ProviderScope& scope() { return *m_scope; }
    TestClock& wallClock() { return m_wallClock; }
    // The scope's secure storage and the in-memory platform store behind it (seed or inspect keys).
    CachedSecureStorage& storage();
    MemorySecureStore& secureStore();
    // Takes the scope down now, as the program does on closing (a test of what outlives it).
    void closeScope();
    virtual double timeoutScale() const { return 1.0; }
    // The instant of the test's wall clock, set before anything reads it (the demo data's dates included).
    virtual QDateTime startInstant() const { return TestClock::defaultStart(); }
    void SetUp() override;

private:
    TestClock m_wallClock;
    StandInMicrophone m_noMicrophone { .hasDevice = false };
    std::unique_ptr<FakeService> m_service;
    std::unique_ptr<ProviderScope> m_scope;
    std::unique_ptr<ProviderScope::Installed> m_installed;
};

} // namespace oravela::tests
