cd MAPDIR
kvdata -dir KVDIR
