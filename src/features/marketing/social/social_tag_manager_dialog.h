#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QList>
#include <QSet>
#include <qcoro/qcorotask.h>

class QLineEdit;
class QPushButton;

namespace oravela {

class FlowLayout;

// Creates and deletes the clinic's conversation tags; it works on its own copy of the tags it was
// opened with, so the page reads the tags again once it closes.
class SocialTagManagerDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("social_tag_manager");

    SocialTagManagerDialog(QWidget* context, JsonList tags);

    const JsonList& tags() const { return m_tags; }
    QLineEdit* nameField() const { return m_name; }
    QPushButton* addButton() const { return m_add; }
    const QString& color() const { return m_color; }
    void chooseColor(const QString& color);
    QCoro::Task<> create();
    QCoro::Task<> remove(QJsonObject tag);

private:
    void rebuildChips();
    QCoro::Task<> readTagsAgain();
    void rebuildSwatches();

    JsonList m_tags;
    QString m_color = QStringLiteral("sage");
    bool m_creating = false;
    UnansweredSends m_creates;
    // Tags whose deletion is on its way: a second click would delete them again and tell a failure.
    QSet<QString> m_removing;
    QWidget* m_chips;
    FlowLayout* m_chipFlow;
    QWidget* m_swatches;
    QList<QPushButton*> m_swatchButtons;
    QLineEdit* m_name;
    QPushButton* m_add;
};

QCoro::Task<> showSocialTagManager(QWidget* context, JsonList tags);

} // namespace oravela
