// The server tab (network server mode): the address and port on which the
// data service accepts clients (SERVERADDRESS) and the URL the clients use
// (SERVERURL).  The address combo offers the IPv4 addresses of the active
// adapters and proposes the one of the default route.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <vector>

#include "setup/wizard/tabs.h"
#include "wizard.h"

namespace setup::wizard {

// One entry of SERVERADDRESS.
struct ServerEndpoint {
    QString address, port;
    bool operator==(const ServerEndpoint&) const = default;
};

// "address:port" entries joined by ";": empty pieces are skipped, leading
// ":" of a piece too; the port is everything after the address's ":"
// (further ":" stay in it), empty when the piece has none.
std::vector<ServerEndpoint> ParseServerAddressList(const QString& text);
QString JoinServerAddressList(const std::vector<ServerEndpoint>& endpoints);
// A port text from 1 to 65535 in decimal (blanks trimmed, leading zeros
// dropped); 0 for any other text.
int ParsePort(const QString& text);

class CServerTab : public CTabBase {
    Q_OBJECT
public:
    static constexpr int kDialogId = 122;
    static constexpr const char* kDefaultPort = "5115";
    explicit CServerTab(WizardContext& context, QWidget* parent = nullptr);
    bool ValidateTab() override;
    // SERVERADDRESS with its first entry replaced by the tab's address and
    // port (or made of them when it was empty).
    QString GetServerAddress() const;
    QString GetServerUrl() const { return url_; }

private:
    void OnPortChanged();
    void ReadControls();

    WizardContext& context_;
    QComboBox* addressCombo_;
    QLineEdit* portEdit_;
    QLineEdit* urlEdit_;
    QString address_, port_, url_;
};

}  // namespace setup::wizard
