#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QStackedWidget;

namespace oravela {

class LpBuilderView;

// "/marketing/landing-pages/:id/builder": hands a landing page to the service's web builder in the
// browser, with the login read once from the secure store.
class LandingPageBuilderScreen : public QWidget
{
    Q_OBJECT

public:
    LandingPageBuilderScreen(QString pageId, QWidget* parent = nullptr);
    ~LandingPageBuilderScreen() override;

    bool isLoading() const { return m_loading; }
    const QString& errorText() const { return m_error; }
    LpBuilderView* builderView() const { return m_view; }
    void close();

private:
    void load();
    void showState();

    QString m_pageId;
    bool m_loading = true;
    QString m_error;
    QStackedWidget* m_body = nullptr;
    QLabel* m_errorLabel = nullptr;
    LpBuilderView* m_view = nullptr;
};

} // namespace oravela
