#include "core/widgets/navigation/filter_bar_search_field.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialogs/dialog_changes_watch.h"
#include "core/widgets/foundation/app_icons.h"

#include <QAction>

namespace oravela {

FilterBarSearchField::FilterBarSearchField(QWidget* parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("filterBarSearchField"));
    // A search is nobody's work to lose.
    ignoreForUnsavedChanges(this);
    addAction(appIcon(AppIconKind::search, appColors().inkMuted, 20), QLineEdit::LeadingPosition);
    // The field makes a button for each action it holds: the clear one joins at the first text, as most
    // openings show an empty field.
    m_clear = new QAction(appIcon(AppIconKind::close, appColors().inkMuted, 18), QString(), this);
    m_clear->setToolTip(QStringLiteral("Limpar busca"));
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, this, &FilterBarSearchField::clearRequested);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty() && !actions().contains(m_clear))
            addAction(m_clear, QLineEdit::TrailingPosition);
        m_clear->setVisible(!text.isEmpty());
    });
}

void FilterBarSearchField::setEmbedded(bool embedded)
{
    m_embedded = embedded;
    setStyleProperty(this, "embedded", embedded);
}

void FilterBarSearchField::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT pressed();
    QLineEdit::mousePressEvent(event);
}

} // namespace oravela

#include "moc_filter_bar_search_field.cpp"
