#pragma once

#include <QStackedWidget>

namespace oravela {

class ErrorState;

// The faces of a section that loads its own data: a spinner while its first load runs, the failure with
// "Tentar novamente" (retryRequested), then the pages the section adds itself.
class WhatsAppSectionPages : public QStackedWidget
{
    Q_OBJECT

public:
    static constexpr int loadingPage = 0;
    static constexpr int errorPage = 1;

    WhatsAppSectionPages(const QString& errorName, QWidget* parent = nullptr);

    ErrorState* errorState() const { return m_error; }
    void showError(const QString& message);

Q_SIGNALS:
    void retryRequested();

private:
    ErrorState* m_error;
};

} // namespace oravela
