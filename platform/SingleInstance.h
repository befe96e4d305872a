// One running instance per program folder, through an abstract local socket named after the
// user and the folder: it vanishes with its process, so nothing stale is ever left behind.
#pragma once

#include <string>

#include "platform/App.h"

class TSocketSingleInstance final : public ISingleInstance {
  public:
    explicit TSocketSingleInstance(const std::string& programFolder);
    ~TSocketSingleInstance() override;
    TSocketSingleInstance(const TSocketSingleInstance&) = delete;
    TSocketSingleInstance& operator=(const TSocketSingleInstance&) = delete;

    bool ActivateRunningInstance() override;
    bool Register() override;
    bool TakeActivationRequest() override;

    // The socket's name (without the leading zero byte of an abstract name).
    const std::string& Name() const { return name_; }

  private:
    std::string name_;
    int listener_ = -1;
};
