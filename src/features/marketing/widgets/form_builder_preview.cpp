#include "features/marketing/widgets/form_builder_preview.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/marketing/widgets/marketing_question_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oravela {

FormBuilderPreview::FormBuilderPreview(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("formBuilderPreview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(buildHeader());
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("formBuilderPreviewBox"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    applyColors();
    column->addWidget(m_scroll, 1);
}

void FormBuilderPreview::applyColors()
{
    const AppColorsExt& colors = appColors();
    const QString sheet = QStringLiteral(
        "QScrollArea#formBuilderPreviewBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                              .arg(colors.background.name(), colors.borderSoft.name());
    if (sheet != m_scroll->styleSheet())
        m_scroll->setStyleSheet(sheet);
}

void FormBuilderPreview::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_scroll)
        applyColors();
}

QWidget* FormBuilderPreview::buildHeader()
{
    m_header = new QWidget(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* eye = new QLabel(m_header);
    eye->setPixmap(iconPixmap(u"visibility", appColors().inkMuted, 18, devicePixelRatioF()));
    row->addWidget(eye);
    row->addWidget(makeWrappedLabel(QStringLiteral("Pré-visualização"), m_header, "muted"));
    row->addStretch(1);
    auto* open = new AppIconButton(AppIconKind::openInNew, QStringLiteral("Abrir em nova aba"), m_header, 18, 32);
    open->setObjectName(QStringLiteral("formBuilderPreviewOpen"));
    connect(open, &AppIconButton::clicked, this, [this] { Q_EMIT openRequested(m_slug); });
    row->addWidget(open);
    m_open = open;
    return m_header;
}

void FormBuilderPreview::show(const Content& content)
{
    m_slug = content.slug;
    m_open->setVisible(!content.slug.isEmpty());
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("formBuilderPreviewPage"));
    // A picture: no click, key or focus reaches what it draws.
    page->setAttribute(Qt::WA_TransparentForMouseEvents);
    page->setFocusPolicy(Qt::NoFocus);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    if (!content.welcome.isEmpty())
        column->addWidget(makeWrappedLabel(content.welcome, page, "title"));
    if (!content.description.isEmpty())
        column->addWidget(makeWrappedLabel(content.description, page));
    if (content.questions.isEmpty()) {
        QLabel* none = makeWrappedLabel(QStringLiteral("Adicione campos para visualizar o formulário."), page, "muted");
        none->setAlignment(Qt::AlignHCenter);
        column->addWidget(none);
    }
    for (const QJsonObject& question : content.questions)
        column->addWidget(new MarketingQuestionView(question, MarketingQuestionView::Mode::preview, page));
    QPushButton* send = makeFilledButton(QStringLiteral("Enviar"), page);
    send->setFocusPolicy(Qt::NoFocus);
    column->addWidget(send);
    if (!content.thankYou.isEmpty()) {
        QLabel* after = makeWrappedLabel(QStringLiteral("Após enviar: ") + content.thankYou, page, "caption");
        after->setObjectName(QStringLiteral("formBuilderPreviewThanks"));
        QFont italic = after->font();
        italic.setItalic(true);
        after->setFont(italic);
        column->addWidget(after);
    }
    column->addStretch(1);
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    delete m_scroll->takeWidget();
    m_scroll->setWidget(page);
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

} // namespace oravela

#include "moc_form_builder_preview.cpp"
