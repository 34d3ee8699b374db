#include <gtest/gtest.h>

#include "engine/base/fault.h"

namespace {

/// Fails a test that logged a fault. One that provokes faults on purpose collects them with `takeFaults`.
class FaultListener : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        for (const std::string& fault : grelo::takeFaults()) ADD_FAILURE() << "Logged fault: " << fault;
    }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FaultListener);
    return RUN_ALL_TESTS();
}
