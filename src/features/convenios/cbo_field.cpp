/*
 * Holds an occupation code and shows it in a search box over the TISS terms. A code picked there
 * brings its name along, while one given through setCode() has its name looked up by
 * resolveTerm(). The last code with a known name is kept beside the current one, and showCode()
 * joins the two only when they match. The changed signal goes out for a pick or a clear, not for
 * setCode().
 */
#include "features/convenios/cbo_field.h"

#include "core/api/tiss/tiss_api.h"
#include "core/async/while_alive.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "features/convenios/models/tiss_vocabulary.h"
#include "features/convenios/widgets/tiss_search_field.h"

#include <QVBoxLayout>

namespace oravela {

namespace {

inline const QString cboTable = QStringLiteral("24");

QCoro::Task<JsonList> searchCboTerms(QString text)
{
    return readProvider(tissApiProvider).getTissTerms(text, cboTable);
}

} // namespace

CboField::CboField(std::optional<QString> code, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cboField"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_search = new TissSearchField(
        { .search = searchCboTerms,
            .optionLabel = tissTermLabel,
            .clearable = true,
            .label = QStringLiteral("CBO (ocupação)"),
            .hint = QStringLiteral("Digite o código ou o nome"),
            .helper = QStringLiteral("Vai na guia do convênio. Busque pelo código ou pelo nome.") },
        this);
    layout->addWidget(m_search);
    connect(m_search, &TissSearchField::selected, this, [this](const QJsonObject& term) {
        const QString chosen = readText(term, u"code");
        // Marks the picked code as resolved, so that showCode() can add its name without another
        // request.
        m_resolvedCode = chosen;
        m_term = readText(term, u"term");
        m_code = chosen;
        showCode();
        Q_EMIT changed(chosen);
    });
    connect(m_search, &TissSearchField::cleared, this, [this] {
        // The resolved code and its name are kept, so setting that code again shows the name at
        // once.
        m_code.reset();
        showCode();
        Q_EMIT changed(std::nullopt);
    });
    setCode(std::move(code));
}

void CboField::setCode(std::optional<QString> code)
{
    // An empty text counts as no code, so code() then gives nullopt and nothing is looked up.
    if (code && code->isEmpty())
        code.reset();
    m_code = std::move(code);
    showCode();
    resolveTerm();
}

void CboField::showCode()
{
    // The name is added only when it belongs to the current code: with code "10" and a name
    // resolved for "20", just "10" shows.
    if (!m_code)
        m_search->setValueText(QString());
    else if (m_code == m_resolvedCode && m_term)
        m_search->setValueText(*m_code + QStringLiteral(" · ") + *m_term);
    else
        m_search->setValueText(*m_code);
}

void CboField::resolveTerm()
{
    if (!m_code || m_code == m_resolvedCode)
        return;
    const QString asked = *m_code;
    // A stored code shows bare until the service names its occupation; a failure leaves it so.
    whileAlive(
        this, readProvider(tissApiProvider).getTissTerms(asked, cboTable, 5),
        [this, asked](JsonList terms) {
            // The code may have been replaced or cleared while the request ran; a late name must
            // not be tied to it.
            if (m_code != asked)
                return;
            for (const QJsonObject& term : terms) {
                // The request is a text search and can return other terms, so only an exact code
                // match gives the name. Without one the code stays bare.
                if (readText(term, u"code") == asked) {
                    m_resolvedCode = asked;
                    m_term = readText(term, u"term");
                    showCode();
                    return;
                }
            }
        },
        [](std::exception_ptr) {});
}

} // namespace oravela

#include "moc_cbo_field.cpp"
