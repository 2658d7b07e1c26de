/*
 * Loads a survey by its token, shows one of four stacked views, and sends the chosen score with an
 * optional comment. The handlers only change the state flags, the score, the survey and the error
 * text, then call redraw, which alone decides which view is on top. load runs at the end of the
 * constructor and again from the retry button. A finished or unavailable survey ends on a view
 * with no way back to the form.
 */
#include "features/auth/public_survey_screen.h"

#include "core/api/public/public_api.h"
#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/routing/session_landing.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/auth/auth_form_parts.h"
#include "features/auth/widgets/auth_error_banner.h"
#include "features/auth/widgets/gold_gradient_button.h"
#include "features/auth/widgets/spinner_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Counted in QString units (UTF-16), so a character outside the basic plane, such as many emoji,
// uses two of the 2000.
constexpr int publicSurveyCommentLimit = 2000;

// The fallback stands in for a key that is absent, is not a string or holds only spaces; other
// text is shown trimmed.
QString publicSurveyText(const QJsonObject& survey, QStringView key, const QString& fallback)
{
    const QString text = survey.value(key).toString().trimmed();
    return text.isEmpty() ? fallback : text;
}

} // namespace

PublicSurveyScreen::PublicSurveyScreen(QString token, QWidget* parent)
    : QWidget(parent)
    , m_token(std::move(token))
{
    setObjectName(QStringLiteral("publicSurveyScreen"));
    m_loadingView = new QWidget;
    authColumn(m_loadingView)->addWidget(new SpinnerView(40), 0, Qt::AlignHCenter);
    m_endView = buildEnd();
    m_retryView = new QWidget;
    auto* retry = authColumn(m_retryView);
    m_retryError = new AuthErrorBanner;
    retry->addWidget(m_retryError);
    auto* again = new GoldGradientButton(QStringLiteral("Tentar novamente"));
    connect(again, &GoldGradientButton::clicked, this, &PublicSurveyScreen::load);
    retry->addWidget(again);
    m_formView = buildForm();
    // All four views are built before load runs at the end, because load calls redraw at once and
    // redraw uses their widgets without null checks.
    m_views = new QStackedWidget;
    for (QWidget* view : { m_loadingView, m_endView, m_retryView, m_formView })
        m_views->addWidget(view);
    auto* content = new QWidget;
    auto* column = authColumn(content);
    column->addWidget(m_views);
    // Someone signed in who opened the link returns where they came from; a visitor has nowhere to go back.
    if (readProvider(authProvider).isAuthenticated()) {
        QPushButton* back = makeTextButton(QStringLiteral("Voltar"), content);
        // Router and user are looked up at the click, so a session that changed since the page
        // opened is taken as it is then. With nothing to pop, the button goes to the home path
        // instead.
        connect(back, &QPushButton::clicked, this, [] {
            AppRouter& router = readProvider(appRouterProvider);
            if (router.canPop())
                router.pop();
            else
                router.go(sessionHomePath(readProvider(authProvider).user()));
        });
        column->addWidget(back, 0, Qt::AlignHCenter);
    }
    setAuthPage(this, content);
    load();
}

// One view serves both endings, the thanks and the unavailable survey. It is built blank; redraw
// sets the icon, title and text, and finds the icon by its object name, so that name must match in
// both places.
QWidget* PublicSurveyScreen::buildEnd()
{
    auto* view = new QWidget;
    auto* column = authColumn(view);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("publicSurveyEndIcon"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    m_endTitle = authTitle(QString());
    m_endTitle->setAlignment(Qt::AlignCenter);
    column->addWidget(m_endTitle);
    m_endText = authLine(QString());
    m_endText->setAlignment(Qt::AlignCenter);
    column->addWidget(m_endText);
    return view;
}

QWidget* PublicSurveyScreen::buildForm()
{
    auto* view = new QWidget;
    auto* column = authColumn(view);
    m_title = authTitle(QString());
    m_title->setAlignment(Qt::AlignCenter);
    // The title, question and follow-up come from the service. QLabel by default guesses whether a
    // text is rich text, so plain text is set to show any markup as typed characters.
    m_title->setTextFormat(Qt::PlainText);
    column->addWidget(m_title);
    m_question = authLine(QString());
    m_question->setAlignment(Qt::AlignCenter);
    m_question->setTextFormat(Qt::PlainText);
    column->addWidget(m_question);
    m_formError = new AuthErrorBanner;
    column->addWidget(m_formError);
    auto* chips = new QWidget;
    // The kit's outlined button has no chosen look of its own: the chosen score must stand out. The chips'
    // width goes in the sheet too: the theme's button minimum and padding otherwise outweigh the fixed 44 px,
    // and the eleven scores took a third line.
    const AppColorsExt& colors = appColors();
    // The sheet's 42 px of content plus the chosen chip's 1 px border on each side make 44 px, the
    // same as the fixed width below. Change the two together.
    chips->setStyleSheet(QStringLiteral("QPushButton { padding: 0; min-width: 42px; max-width: 42px; }"
                                        "QPushButton:checked { background: %1; border: 1px solid %2; color: %3; }")
                             .arg(colors.sage100.name(), colors.sage600.name(), colors.sage800.name()));
    auto* flow = new FlowLayout(chips, 6, 6, Qt::AlignHCenter);
    // Chips are appended in score order, so the index in m_chips is the score itself; redraw
    // relies on this to mark the chosen one.
    for (int score = 0; score <= 10; ++score) {
        QPushButton* chip = makeOutlinedButton(QString::number(score), chips);
        chip->setCheckable(true);
        chip->setFixedWidth(44);
        connect(chip, &QPushButton::clicked, this, [this, score] { chooseScore(score); });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    column->addWidget(chips);
    auto* ends = new QHBoxLayout;
    ends->addWidget(authNote(QStringLiteral("Nada provável")));
    ends->addStretch(1);
    ends->addWidget(authNote(QStringLiteral("Muito provável")));
    column->addLayout(ends);
    m_followUp = authNote(QString());
    m_followUp->setTextFormat(Qt::PlainText);
    column->addWidget(m_followUp);
    m_comment = new QPlainTextEdit;
    m_comment->setObjectName(QStringLiteral("publicSurveyComment"));
    // Tab leaves the field for the next control instead of typing a tab character, so the form can
    // be walked by keyboard.
    m_comment->setTabChangesFocus(true);
    keepTextAreaLines(m_comment, 1, 3);
    // The field takes no more than the service keeps.
    connect(m_comment, &QPlainTextEdit::textChanged, this, [comment = m_comment] {
        const QString text = comment->toPlainText();
        if (text.size() <= publicSurveyCommentLimit)
            return;
        // setPlainText would emit textChanged and enter this handler again, so signals are held
        // meanwhile. It also puts the cursor at the start, hence the move to the end: a paste that
        // makes 2005 units is cut to 2000 and typing goes on from there.
        const QSignalBlocker quiet(comment);
        comment->setPlainText(text.left(publicSurveyCommentLimit));
        comment->moveCursor(QTextCursor::End);
    });
    column->addWidget(m_comment);
    m_send = new GoldGradientButton(QStringLiteral("Enviar resposta"));
    connect(m_send, &GoldGradientButton::clicked, this, &PublicSurveyScreen::send);
    column->addWidget(m_send);
    return view;
}

void PublicSurveyScreen::load()
{
    m_loading = true;
    m_error.clear();
    redraw();
    whileAlive(
        this, readProvider(publicApiProvider).getPublicSurvey(m_token),
        [this](QJsonObject survey) {
            m_survey = std::move(survey);
            m_loading = false;
            redraw();
        },
        [this](std::exception_ptr error) {
            // A 404 is final and leads to the end view; other failures keep an error text, and
            // with no question loaded redraw offers the retry button.
            if (failureStatus(error) == 404)
                m_notFound = true;
            else
                m_error = QStringLiteral("Não foi possível carregar a pesquisa. Tente novamente.");
            m_loading = false;
            redraw();
        });
}

// Ignored during a send, so the marked chip stays the score that was sent. A click on the chip
// already chosen makes Qt uncheck it first; redraw then checks it again, so a score can be changed
// but not taken back.
void PublicSurveyScreen::chooseScore(int score)
{
    if (m_sending)
        return;
    m_score = score;
    redraw();
}

void PublicSurveyScreen::send()
{
    // This tests whether a score was chosen, not its value: a chosen 0 is a valid answer and is
    // sent.
    if (!m_score || m_sending)
        return;
    m_sending = true;
    m_error.clear();
    redraw();
    QCoro::Task<QJsonObject> sending = [&] {
        // The guard covers only the start of the call, inside the lambda; the answer is awaited
        // after it is gone.
        const WriteActionGuard keys(m_writes);
        return readProvider(publicApiProvider).respondPublicSurvey(m_token, *m_score, m_comment->toPlainText());
    }();
    whileAlive(
        this, std::move(sending),
        [this](QJsonObject) {
            m_writes.renew();
            m_done = true;
            m_sending = false;
            redraw();
        },
        [this](std::exception_ptr error) {
            // A known refusal ends the write action, so the next press is a new one. With the
            // outcome unknown the action is kept, so that a repeat is recognised as the same
            // answer.
            if (!isOutcomeUnknown(error))
                m_writes.renew();
            // A 404 here is told in the form's banner and does not set m_notFound, so the score
            // and the comment stay on screen.
            m_error = failureStatus(error) == 404
                ? QStringLiteral("Esta pesquisa já foi respondida.")
                : refusedOrUnconfirmed(error, QStringLiteral("Não foi possível enviar. Tente novamente."));
            m_sending = false;
            redraw();
        });
}

// The order of the checks is the priority: loading hides all else, then the endings, then the
// retry view, and the form comes last. Within the ending, m_done wins over m_notFound.
void PublicSurveyScreen::redraw()
{
    if (m_loading) {
        m_views->setCurrentWidget(m_loadingView);
        return;
    }
    if (m_done || m_notFound) {
        auto* icon = m_endView->findChild<QLabel*>(QStringLiteral("publicSurveyEndIcon"));
        icon->setPixmap(m_done ? iconPixmap(u"check_circle", appColors().sage600, 48)
                               : iconPixmap(u"info", appColors().inkSoft, 48));
        m_endTitle->setText(
            m_done ? QStringLiteral("Obrigado pela sua resposta!") : QStringLiteral("Pesquisa indisponível"));
        m_endText->setText(m_done ? QStringLiteral("Sua avaliação nos ajuda a melhorar o Oravela.")
                                  : QStringLiteral("Esta pesquisa já foi respondida ou o link não é mais válido."));
        m_views->setCurrentWidget(m_endView);
        return;
    }
    // The same m_error serves loading and sending. Without a question text it goes to the retry
    // view; with one, the survey is there and the error belongs in the form's banner.
    if (!m_error.isEmpty() && m_survey.value(u"question").toString().trimmed().isEmpty()) {
        m_retryError->setMessage(m_error);
        m_views->setCurrentWidget(m_retryView);
        return;
    }
    m_title->setText(publicSurveyText(m_survey, u"title", QStringLiteral("Pesquisa de satisfação")));
    m_question->setText(publicSurveyText(m_survey, u"question", QStringLiteral("Como você avalia sua experiência?")));
    m_followUp->setText(
        publicSurveyText(m_survey, u"followup_question", QStringLiteral("Quer nos contar mais? (opcional)")));
    m_formError->setMessage(m_error);
    m_formError->setVisible(!m_error.isEmpty());
    for (int score = 0; score < m_chips.size(); ++score) {
        // Before a choice m_score is empty and equals no number, so no chip is checked; after
        // choosing 7, only the chip at index 7 is.
        m_chips[score]->setChecked(m_score == score);
        m_chips[score]->setEnabled(!m_sending);
    }
    m_send->setBusy(m_sending);
    m_send->setAvailable(m_score.has_value() && !m_sending);
    m_views->setCurrentWidget(m_formView);
}

} // namespace oravela

#include "moc_public_survey_screen.cpp"
