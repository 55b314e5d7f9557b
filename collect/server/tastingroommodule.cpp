// The tasting room's library, loaded by the window when a collection
// starts: its one entry makes the collection's server side.

#include "collect/server/collectionworker.h"

extern "C" Q_DECL_EXPORT nettarin::collect::CollectionWork *nettarin_make_collection_work(
    nettarin::collect::CollectionEvents &events)
{
    return nettarin::collect::makeCollectionWork(events);
}
