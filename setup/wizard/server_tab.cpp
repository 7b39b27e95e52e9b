/*
 * Edits the address and port the data service listens on and the URL given to clients. The
 * constructor takes them from the first SERVERADDRESS entry and SERVERURL, and fills gaps from the
 * default port and the network adapters. A change of the port rewrites the URL at once.
 * ValidateTab() reads the controls back into address_, port_ and url_ and brings address and port
 * into their stored form, so the getters are meant to be called after it has succeeded.
 */
#include "server_tab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "network.h"
#include "setup_app.h"
#include "setup_texts.h"

namespace setup::wizard {

namespace sys = platform::sys;

namespace {
// Listening on this address accepts clients on all IPv4 interfaces. The combo shows it as
// Text(70); the constructor and ValidateTab() translate between the two.
constexpr const char* kAnyAddress = "0.0.0.0";
}

std::vector<ServerEndpoint> ParseServerAddressList(const QString& text) {
    std::vector<ServerEndpoint> endpoints;
    for (QString piece : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        qsizetype start = 0;
        while (start < piece.size() && piece[start] == QLatin1Char(':')) ++start;
        piece = piece.mid(start);
        if (piece.isEmpty()) continue;
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        if (colon < 0) endpoints.push_back({piece, QString()});
        else endpoints.push_back({piece.left(colon), piece.mid(colon + 1)});
    }
    return endpoints;
}

QString JoinServerAddressList(const std::vector<ServerEndpoint>& endpoints) {
    QStringList pieces;
    // The ":" is written even for an empty port: "pc1" comes back as "pc1:", which parses to the
    // same endpoint. An empty address would not survive, since the parser skips leading colons.
    for (const ServerEndpoint& e : endpoints) pieces << e.address + QLatin1Char(':') + e.port;
    return pieces.join(QLatin1Char(';'));
}

int ParsePort(const QString& text) {
    bool ok = false;
    // The wide type lets a text such as "70000" parse and then fail the range test; a number too
    // long even for it clears `ok`. " 0443 " gives 443.
    const qlonglong port = text.trimmed().toLongLong(&ok, 10);
    return ok && port >= 1 && port <= 65535 ? int(port) : 0;
}

CServerTab::CServerTab(WizardContext& context, QWidget* parent) : CTabBase(kDialogId, parent), context_(context) {
    QVBoxLayout* layout = AddTabLayout();
    layout->addWidget(AddTabHeading(DialogText(kDialogId, 2035)));
    auto* serverBox = new QGroupBox(DialogText(kDialogId, 2073), this);
    auto* serverGrid = new QGridLayout(serverBox);
    auto* serverText = new QLabel(DialogText(kDialogId, 2036), serverBox);
    serverText->setWordWrap(true);
    serverGrid->addWidget(serverText, 0, 0, 1, 2);
    serverGrid->addWidget(new QLabel(DialogText(kDialogId, 2074), serverBox), 1, 0);
    addressCombo_ = new QComboBox(serverBox);
    addressCombo_->setEditable(true);
    // No completion: a typed address is taken as typed, never completed
    // to a longer listed one.
    addressCombo_->setCompleter(nullptr);
    Register(2070, addressCombo_);
    serverGrid->addWidget(addressCombo_, 1, 1);
    serverGrid->addWidget(new QLabel(DialogText(kDialogId, 2075), serverBox), 2, 0);
    portEdit_ = new QLineEdit(serverBox);
    // The validator admits digits of any count and also an empty field; the range is left to
    // ParsePort().
    portEdit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), portEdit_));
    Register(2071, portEdit_);
    serverGrid->addWidget(portEdit_, 2, 1);
    layout->addWidget(serverBox);
    auto* clientBox = new QGroupBox(DialogText(kDialogId, 2076), this);
    auto* clientGrid = new QGridLayout(clientBox);
    auto* clientText = new QLabel(DialogText(kDialogId, 2037), clientBox);
    clientText->setWordWrap(true);
    clientGrid->addWidget(clientText, 0, 0, 1, 2);
    clientGrid->addWidget(new QLabel(DialogText(kDialogId, 2077), clientBox), 1, 0);
    urlEdit_ = new QLineEdit(clientBox);
    Register(2072, urlEdit_);
    clientGrid->addWidget(urlEdit_, 1, 1);
    layout->addWidget(clientBox);
    layout->addStretch();

    const SetupOptions& o = context.app.Options();
    const std::vector<ServerEndpoint> endpoints = ParseServerAddressList(QString::fromStdString(o.serverAddress));
    if (!endpoints.empty()) {
        address_ = endpoints.front().address;
        port_ = endpoints.front().port;
    }
    if (port_.isEmpty()) port_ = QLatin1String(kDefaultPort);
    sys::NetworkInfo& network = sys::Current<sys::NetworkInfo>();
    url_ = QString::fromStdString(o.serverUrl);
    // Without a SERVERURL the clients are given this computer's full name and the port, which is
    // why the port is settled first.
    if (url_.isEmpty()) url_ = QString::fromStdString(network.FullyQualifiedName()) + QLatin1Char(':') + port_;

    // This entry has to stay at index 0, where ValidateTab() looks for it.
    addressCombo_->addItem(Text(70));
    if (address_ == QLatin1String(kAnyAddress)) address_ = Text(70);
    for (const sys::NetworkAdapterInfo& adapter : network.Adapters())
        for (const std::string& a : adapter.addresses) {
            addressCombo_->addItem(QString::fromStdString(a));
            // Only an address still empty is filled, so a configured one is kept, and of several
            // addresses on the default adapter the first is proposed.
            if (adapter.isDefault && address_.isEmpty()) address_ = QString::fromStdString(a);
        }

    SelectExactMatch(*addressCombo_, address_);
    {
        const QSignalBlocker block(portEdit_);
        portEdit_->setText(port_);
    }
    urlEdit_->setText(url_);
    // Connected only after the edits are filled, so that a SERVERURL from the options is shown as
    // given and not rebuilt from its host and the port.
    connect(portEdit_, &QLineEdit::textChanged, this, [this] { OnPortChanged(); });
}

void CServerTab::OnPortChanged() {
    QString host = url_;
    qsizetype start = 0;
    while (start < host.size() && host[start] == QLatin1Char(':')) ++start;
    host = host.mid(start);
    host = host.left(host.indexOf(QLatin1Char(':')) < 0 ? host.size() : host.indexOf(QLatin1Char(':')));
    const int port = ParsePort(portEdit_->text());
    // With url_ "pc1:5115", typing port 6000 gives "pc1:6000". An empty or invalid port gives
    // "pc1:---"; the host is still found before the ":", so the next valid port completes the URL
    // again.
    url_ = port ? QStringLiteral("%1:%2").arg(host).arg(port) : host + QStringLiteral(":---");
    urlEdit_->setText(url_);
}

void CServerTab::ReadControls() {
    address_ = addressCombo_->currentText();
    port_ = portEdit_->text();
    url_ = urlEdit_->text();
}

bool CServerTab::ValidateTab() {
    ReadControls();
    address_ = address_.trimmed();
    if (address_.isEmpty()) {
        ShowBalloon(2070, Text(1041));
        return false;
    }
    // Both tests are needed: an editable combo can keep index 0 while the user types another
    // address over the entry.
    if (addressCombo_->currentIndex() == 0 && addressCombo_->currentText() == addressCombo_->itemText(0))
        address_ = QLatin1String(kAnyAddress);
    const int port = ParsePort(port_);
    if (port) {
        // The number is written back in plain form, so "0443" is stored as "443".
        port_ = QString::number(port);
        return true;
    }
    ShowBalloon(2071, Text(1042));
    return false;
}

QString CServerTab::GetServerAddress() const {
    std::vector<ServerEndpoint> endpoints =
        ParseServerAddressList(QString::fromStdString(context_.app.Options().serverAddress));
    // Only the first entry belongs to the tab. With "a:1;b:2" in the options and c and 3 in the
    // tab the result is "c:3;b:2".
    if (endpoints.empty()) endpoints.push_back({address_, port_});
    else endpoints.front() = {address_, port_};
    return JoinServerAddressList(endpoints);
}

}  // namespace setup::wizard
