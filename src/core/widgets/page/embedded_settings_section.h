#pragma once

#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/page/page_status.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace oravela {

class CountBadge;

struct EmbeddedSettingsTexts
{
    QString singular; // "sala"
    QString plural; // "salas"
    // Empty: no create button, in the header or in the empty state.
    QString createLabel; // "Nova sala"
    AppIconKind emptyIcon = AppIconKind::add;
    QString emptyTitle;
    QString emptyMessage;
    // A name of the icon registry shown in the empty state instead of `emptyIcon`.
    QString emptyIconName = {};
};

// A settings list embedded in a bigger screen: above it, how many records there are and the button that
// adds one; in its place, a skeleton, an empty or an error placeholder while there is no list to show.
// The owner keeps the status.
class EmbeddedSettingsSection : public QWidget
{
    Q_OBJECT

public:
    static inline const QString errorText = QStringLiteral("Não foi possível carregar. Tente novamente.");

    // Takes ownership of the list and of the header actions.
    EmbeddedSettingsSection(
        QWidget* list, EmbeddedSettingsTexts texts, QList<QWidget*> headerActions = {}, QWidget* parent = nullptr);

    void setState(PageStatus status, int count);
    // New texts (the rights of the user changed, say): the create button and the placeholder follow.
    void setTexts(EmbeddedSettingsTexts texts);
    PageStatus status() const { return m_status; }
    CountBadge* countBadge() const { return m_badge; }
    // The face shown under the header now (the list, or a placeholder).
    QWidget* face() const { return m_face; }

Q_SIGNALS:
    void createRequested();
    void retryRequested();

private:
    QWidget* buildFace();
    QWidget* createButton(bool compact);

    QWidget* m_list;
    EmbeddedSettingsTexts m_texts;
    PageStatus m_status = PageStatus::loading;
    QHBoxLayout* m_header;
    QVBoxLayout* m_column;
    CountBadge* m_badge = nullptr;
    QPointer<QWidget> m_face;
    QWidget* m_headerCreate = nullptr;
    int m_count = 0;
};

} // namespace oravela
