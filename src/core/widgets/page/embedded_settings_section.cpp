/*
 * Puts a header with a count badge, actions and a create button above one "face": the caller's
 * list when there is data, else a placeholder for loading, empty or error. setState is the centre:
 * it remakes the badge and changes the face when the status does. setTexts remakes what carries
 * words and then goes through setState again. Clicks on create and retry only leave as signals, so
 * the owner does the work and reports back with setState.
 */
#include "core/widgets/page/embedded_settings_section.h"

#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace oravela {

EmbeddedSettingsSection::EmbeddedSettingsSection(
    QWidget* list, EmbeddedSettingsTexts texts, QList<QWidget*> headerActions, QWidget* parent)
    : QWidget(parent)
    , m_list(list)
    , m_texts(std::move(texts))
    , m_header(new QHBoxLayout)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("embeddedSettingsSection"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_header->setSpacing(8);
    // The stretch keeps what is inserted before it, the badge, at the left and the actions at the
    // right.
    m_header->addStretch(1);
    for (QWidget* action : headerActions)
        m_header->addWidget(action);
    if (!m_texts.createLabel.isEmpty()) {
        m_headerCreate = createButton(true);
        m_header->addWidget(m_headerCreate);
    }
    m_column->addLayout(m_header);
    // The section becomes the list's parent, and the list stays hidden until a data status shows
    // it.
    m_list->setParent(this);
    m_list->hide();
    m_column->addWidget(m_list);
    setState(PageStatus::loading, 0);
}

QWidget* EmbeddedSettingsSection::createButton(bool compact)
{
    auto* button = new AppCreateButton(m_texts.createLabel, AppIconKind::add, AppCreateButtonStyle::primary, compact);
    connect(button, &AppCreateButton::clicked, this, &EmbeddedSettingsSection::createRequested);
    return button;
}

void EmbeddedSettingsSection::setState(PageStatus status, int count)
{
    m_count = count;
    // Remade on every call, before the early return below, so a count going from 3 to 4 under the
    // same status still shows.
    delete m_badge;
    m_badge = new CountBadge(count, m_texts.singular, m_texts.plural, BadgeTone::sage, {}, this);
    m_header->insertWidget(0, m_badge);
    if (m_face && status == m_status)
        return;
    m_status = status;
    // The list is kept for the next data status; only placeholders are discarded. Deletion is
    // deferred because this may run inside a signal of the placeholder itself, such as a retry,
    // and hiding it first frees its place at once.
    if (m_face && m_face != m_list) {
        m_face->hide();
        m_face->deleteLater();
    }
    m_list->setVisible(status == PageStatus::data);
    m_face = status == PageStatus::data ? m_list : buildFace();
    if (m_face != m_list)
        m_column->addWidget(m_face);
}

void EmbeddedSettingsSection::setTexts(EmbeddedSettingsTexts texts)
{
    m_texts = std::move(texts);
    delete m_headerCreate;
    m_headerCreate = nullptr;
    if (!m_texts.createLabel.isEmpty()) {
        m_headerCreate = createButton(true);
        m_header->addWidget(m_headerCreate);
    }
    // The placeholder is made again with the new texts.
    if (m_face && m_face != m_list) {
        m_face->hide();
        m_face->deleteLater();
        // Without a face, setState passes its early return and builds a new one for the same
        // status. When the list is showing it stays the face, and only the badge is remade.
        m_face = nullptr;
    }
    setState(m_status, m_count);
}

QWidget* EmbeddedSettingsSection::buildFace()
{
    switch (m_status) {
    case PageStatus::loading:
        return LoadingState::list(3, true, this);
    case PageStatus::empty: {
        auto* empty = new EmptyState(m_texts.emptyTitle, m_texts.emptyMessage, PageStateIconKind::inbox, this);
        empty->setIcon(m_texts.emptyIcon);
        if (!m_texts.emptyIconName.isEmpty())
            empty->setIconName(m_texts.emptyIconName);
        // The full-size counterpart of the header's compact button, raising the same
        // createRequested.
        if (!m_texts.createLabel.isEmpty())
            empty->setAction(createButton(false));
        return empty;
    }
    // Any status other than loading and empty ends here as an error; data does not reach this
    // function, since setState takes the list for it.
    case PageStatus::error:
    default: {
        auto* error = new ErrorState(errorText, this);
        connect(error, &ErrorState::retryRequested, this, &EmbeddedSettingsSection::retryRequested);
        return error;
    }
    }
}

} // namespace oravela

#include "moc_embedded_settings_section.cpp"
