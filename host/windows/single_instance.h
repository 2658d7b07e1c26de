// One running copy per user session: a later start hands over to the first and ends.
#pragma once

#include <windows.h>

namespace oravela::winhost {

class SingleInstance
{
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool isFirst() const;
    // Asks the first copy's window to come to the front; lets it take the foreground from this process.
    void handOverToFirst() const;

private:
    HANDLE mutex_ = nullptr;
    bool first_ = true;
};

} // namespace oravela::winhost
