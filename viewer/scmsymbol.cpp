/*
 * Copies the circles, polylines, hatches and texts of each library cell of a design into the
 * cache; a name already cached keeps its first entry.
 */
#include "viewer/scmsymbol.h"

#include "model/sdschematic.h"

void scmCacheSymbols(const SDSchematic &source, ScmSymbolCache &cache)
{
    for (const SDLibCell &cell : std::as_const(source.cells)) {
        if (cache.contains(cell.name))
            continue;
        ScmSymbol symbol(cell.name);
        symbol.circles = cell.circles;
        symbol.lines = cell.polylines;
        symbol.hatches = cell.hatches;
        symbol.texts = cell.texts;
        cache.insert(cell.name, std::make_pair(cell.name, symbol));
    }
}
