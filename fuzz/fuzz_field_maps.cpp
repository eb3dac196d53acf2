// Name lookups on the eight column-to-API-key maps, built once as at load and released at exit.
#include "FuzzCheck.h"
#include "fieldmaps/UMapeamentoDadosParaJSON.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using r13::fuzz::check;
namespace maps = r13::fieldmaps;

namespace {

// Runs at normal exit. The count is taken after the release, so an entry still alive then was
// missed by it.
void releaseAtExit()
{
    maps::releaseFieldMaps();
    check(maps::TDeDadosParaJSON::liveInstances() == 0, "map entries outlive the release");
}

// Compares the map's lookup with a plain scan from the front, which defines the right answer: the
// first name equal without regard to case, or -1 when there is none.
void checkLookup(const maps::FieldMap &map, const QString &name)
{
    const int index = map.indexOf(name);
    check(index >= -1 && index < map.count(), "index outside the list", name);
    int first = -1;
    for (int i = 0; i < map.count() && first < 0; ++i) {
        if (map.name(i).compare(name, Qt::CaseInsensitive) == 0)
            first = i;
    }
    check(index == first, "not the first equal name", name);
    // A missing name must give a null pointer; entry() is not called with -1.
    check(map.find(name) == (index < 0 ? nullptr : map.entry(index)), "find disagrees with indexOf", name);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    maps::buildFieldMaps();
    std::atexit(releaseAtExit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    // Holds the addresses of the global pointers, so each is read here, after the maps have been
    // built.
    for (const auto *list :
         {&maps::ListaEscalaAbate, &maps::ListaNotaFiscalProdutor, &maps::ListaClassificacaoCarcaca,
          &maps::ListaCarcacaPesoLote, &maps::ListaCarcacaPeso, &maps::ListaCarcacaLote,
          &maps::ListaLoteFornecedor, &maps::ListaLadoCarcaca}) {
        check(*list != nullptr, "a map is not built");
        // Each spelling gets its own scan instead of being expected to give the same index,
        // because case mapping can change a name: "ß" in capitals is "SS".
        checkLookup(**list, name);
        checkLookup(**list, name.toUpper());
        checkLookup(**list, name.toLower());
    }
    return 0;
}
