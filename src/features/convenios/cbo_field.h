#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace oravela {

class TissSearchField;

// The CBO occupation of a professional (TISS table 24), which goes on the insurer's guides: shows the stored
// code, with its occupation once the service named it, and reports the code chosen, or none when cleared.
class CboField : public QWidget
{
    Q_OBJECT

public:
    explicit CboField(std::optional<QString> code = std::nullopt, QWidget* parent = nullptr);

    // A new stored code (from the form that holds it).
    void setCode(std::optional<QString> code);
    std::optional<QString> code() const { return m_code; }
    TissSearchField* search() const { return m_search; }

Q_SIGNALS:
    void changed(const std::optional<QString>& code);

private:
    void resolveTerm();
    void showCode();

    std::optional<QString> m_code;
    std::optional<QString> m_resolvedCode;
    std::optional<QString> m_term;
    TissSearchField* m_search;
};

} // namespace oravela
