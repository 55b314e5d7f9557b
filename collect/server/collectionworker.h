#pragma once

#include "collect/collectionwork.h"

#include <QHostAddress>
#include <QString>

namespace nettarin::collect {

// A collection on the tasting room's server (see collectionwork.h), telling
// `events` what happens to it. The window's runner takes it from the
// tasting room's library; the tools and the tests link it in.
CollectionWork *makeCollectionWork(CollectionEvents &events);

// The host the addresses name when the server listens on `bound`: that
// address, or for "any address" the first IPv4 address of a running
// interface that is not the loopback, else 127.0.0.1.
QString addressHost(const QHostAddress &bound);

} // namespace nettarin::collect
