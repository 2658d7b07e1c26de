#pragma once

#include "core/api/write_action.h"
#include "core/json/json_read.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QTimer;
class QVBoxLayout;

namespace oravela {

class AuthErrorBanner;
class AuthNotifier;
class AuthTextLink;
class GoldGradientButton;

// The pending legal documents: read, tick and accept them all at once (with a photo when one needs a
// signature), or postpone them while every one still may be. Without `onResult` it is the page
// "/aceitar-termos"; with it, the content of the transport's prompt, which hears whether the user may go
// on (accepted or postponed) or left (logged out).
class LegalAcceptanceScreen : public QWidget
{
    Q_OBJECT

public:
    explicit LegalAcceptanceScreen(std::function<void(bool)> onResult = {}, QWidget* parent = nullptr);
    ~LegalAcceptanceScreen() override;
    Q_DISABLE_COPY_MOVE(LegalAcceptanceScreen)

    int secondsLeft() const { return m_seconds; }

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    void load();
    void loaded(const QJsonObject& status);
    void startCountdown();
    void tick();
    void rebuild();
    void buildLoadFailure(QVBoxLayout* column);
    void buildGrace(QVBoxLayout* column);
    void buildForm(QVBoxLayout* column);
    void addDocumentCard(QVBoxLayout* column, const QJsonObject& document);
    void addSignatureNote(QVBoxLayout* column);
    void addLogout(QVBoxLayout* column);
    void render();
    bool isBusy() const;
    void submit();
    void accept(std::optional<QByteArray> photo);
    void postpone();
    void leave();
    void logout();
    void showDocument(const QJsonObject& document);
    void setMessage(const QString& message);

    AuthNotifier& m_auth;
    std::function<void(bool)> m_onResult;
    QWidget* m_card = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    QWidget* m_content = nullptr;
    AuthErrorBanner* m_banner = nullptr;
    GoldGradientButton* m_primary = nullptr;
    QWidget* m_secondary = nullptr;
    AuthTextLink* m_logout = nullptr;
    QLabel* m_countdown = nullptr;
    QList<QWidget*> m_lockedWhileBusy;
    QTimer* m_timer;

    bool m_loading = true;
    bool m_loadFailed = false;
    bool m_working = false;
    QString m_message;
    JsonList m_documents;
    QJsonObject m_marketing;
    QHash<QString, bool> m_accepted;
    bool m_marketingOptIn = false;
    bool m_cameraHelp = false;
    bool m_grace = false;
    int m_seconds = 0;
    // Pressed again after a lost answer, an acceptance or postponement resends its first keys.
    WriteAction m_acceptWrites;
    WriteAction m_postponeWrites;
};

} // namespace oravela
