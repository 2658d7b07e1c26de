#pragma once

#include "core/api/write_action.h"

#include <QJsonObject>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;

namespace oravela {

class PublicPageFrame;

// The page a signer opens from a sign link, without signing in: the document, and signing it by typing
// the full name. Only a pending request can be signed; a signed one shows that it is, any other status a
// closed view.
class PublicSignScreen : public QWidget
{
    Q_OBJECT

public:
    PublicSignScreen(std::optional<QString> token, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    QLineEdit* nameField() const { return m_name; }

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    void load();
    void render();
    QWidget* buildForm();
    QWidget* buildSigned();
    void submit();
    // After a sign whose answer was lost: the record read again shows the signed view if it was signed.
    void checkSigned();

    std::optional<QString> m_token;
    std::optional<QJsonObject> m_record;
    bool m_loading = true;
    bool m_submitting = false;
    // Kept while the answer of a signing is unknown: signed again, it is recorded once.
    WriteAction m_writes;
    QString m_error;
    QString m_typedName;
    PublicPageFrame* m_frame;
    QLineEdit* m_name = nullptr;
    QPushButton* m_sign = nullptr;
};

} // namespace oravela
