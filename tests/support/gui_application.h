#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

namespace tessaly::test {

// Fonts and images need the application object; a program's tests share one, made before the
// first test and gone after the last.
class GuiApplication : public testing::Environment {
  public:
    void SetUp() override { app_ = std::make_unique<QGuiApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[8] = "tessaly";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// Included once per test program: registers the shared application.
[[maybe_unused]] inline testing::Environment* const kGuiApplication =
    testing::AddGlobalTestEnvironment(new GuiApplication);

}  // namespace tessaly::test
